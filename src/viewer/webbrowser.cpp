#include "viewer/webbrowser.h"

#include "engineloader.h"
#include "pagereading.h"
#include "platform/startupclock.h"
#include "viewer/pageview.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QTimer>

#include <utility>

namespace viewer {

Q_LOGGING_CATEGORY(lcViewer, "quelvaro.viewer", QtWarningMsg)

namespace {

// The longest the window's repaints wait for a page's file to be answered; it takes some 2 ms.
constexpr int RepaintHoldMs = 5;

} // namespace

WebBrowser::WebBrowser(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    m_holdLimit.setSingleShot(true);
    m_holdLimit.setInterval(RepaintHoldMs);
    connect(&m_holdLimit, &QTimer::timeout, this, &WebBrowser::releaseRepaints);
}

WebBrowser::~WebBrowser()
{
    // Done here rather than left to QWidget's own cleanup, while the members that the loadFinished
    // callback touches still exist.
    if (m_view)
        delete m_view->widget();
}

void WebBrowser::setSilent(bool silent)
{
    m_silent = silent;
    if (m_view)
        m_view->setSilent(silent);
}

void WebBrowser::setZoomFactor(qreal factor)
{
    m_zoom = factor;
    if (m_view)
        m_view->setZoomFactor(factor);
}

void WebBrowser::Navigate(const QString &path)
{
    platform::noteSelection("navigation");
    m_url = QUrl::fromLocalFile(path);
    if (startEngine()) {
        holdRepaints();
        m_view->load(m_url);
    }
}

void WebBrowser::holdRepaints()
{
    // A page's file is asked for through the window's thread twice (the request guard, then the
    // page reader), and a repaint of the window asked for meanwhile (the list's new selection) would
    // go first: the page would come some 0.5 ms later on every selection. The repaint waits until the
    // file is answered, a few milliseconds at most.
    if (m_heldWindow != window()) {
        if (m_heldWindow)
            m_heldWindow->removeEventFilter(this);
        m_heldWindow = window();
        m_heldWindow->installEventFilter(this);
    }
    m_holding = true;
    m_holdLimit.start();
}

void WebBrowser::releaseRepaints()
{
    m_holding = false;
    m_holdLimit.stop();
    // The window's repaints are asked for by one request at a time, until it is handled: the one held
    // back is sent again.
    if (std::exchange(m_repaintHeld, false) && m_heldWindow)
        QCoreApplication::postEvent(m_heldWindow, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool WebBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (m_holding && watched == m_heldWindow && event->type() == QEvent::UpdateRequest) {
        m_repaintHeld = true;
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool WebBrowser::startEngine()
{
    if (m_view)
        return true;
    if (m_engineFailed)
        return false;
    QString reason;
    PageViewFactory *engine = loadEngine(&reason);
    if (!engine) {
        qCWarning(lcViewer, "The web engine cannot start: %s", qPrintable(reason));
        m_engineFailed = true;
        emit engineFailed(
            std::make_exception_ptr(EngineUnavailable(tr("The page view cannot start: %1").arg(reason).toStdString())));
        return false;
    }

    platform::noteStartup("web engine loaded");

    PageViewEvents events;
    events.fileAnswered = [this] { releaseRepaints(); };
    events.loadFinished = [this](const QUrl &url, bool ok) {
        if (std::exchange(m_firstLoad, false))
            platform::noteStartup("first page loaded");
        if (!followScreenReader() && m_screenReaderActive)
            readTextForScreenReader();
        emit loadFinished(url, ok);
    };
    events.noticeShown = [this] {
        if (m_screenReaderActive)
            readTextForScreenReader();
    };
    // Before the view, so that it comes before the page's links in the focus chain.
    m_reading = new PageReading(this);
    m_reading->hide();
    connect(m_reading, &PageReading::readingMoved, this, [this](qreal fraction) {
        if (m_view)
            m_view->scrollToFraction(fraction);
    });
    // A screen reader can start at any time: the next change of focus finds it.
    connect(qApp, &QApplication::focusChanged, this, &WebBrowser::followScreenReader);
    m_view = engine->createPageView(this, palette().color(QPalette::Window), m_pageFolder, std::move(events));
    m_view->setSilent(m_silent);
    if (m_zoom != 1)
        m_view->setZoomFactor(m_zoom);
    platform::noteStartup("page view made");

    QWidget *view = m_view->widget();
    view->setGeometry(rect());
    setFocusProxy(view);
    m_reading->setNextStop(view);
    view->show();
    followScreenReader();
    return true;
}

bool WebBrowser::followScreenReader()
{
    if (!m_view || m_screenReaderActive == QAccessible::isActive())
        return false;
    m_screenReaderActive = QAccessible::isActive();
    m_reading->setGeometry(rect());
    m_reading->setVisible(m_screenReaderActive);
    m_reading->lower();
    m_reading->setFocusPolicy(m_screenReaderActive ? Qt::TabFocus : Qt::NoFocus);
    setFocusProxy(m_screenReaderActive ? static_cast<QWidget *>(m_reading) : m_view->widget());
    if (m_screenReaderActive)
        readTextForScreenReader();
    return true;
}

void WebBrowser::readTextForScreenReader()
{
    m_view->readText([reading = QPointer(m_reading)](const QString &text) {
        if (reading)
            reading->setPageText(text);
    });
}

void WebBrowser::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), palette().color(QPalette::Window));
    if (!m_view && !m_startScheduled) {
        // After this paint has reached the screen.
        m_startScheduled = true;
        QTimer::singleShot(0, this, &WebBrowser::startEngine);
    }
}

void WebBrowser::resizeEvent(QResizeEvent *)
{
    if (m_view)
        m_view->widget()->setGeometry(rect());
    if (m_reading)
        m_reading->setGeometry(rect());
}

} // namespace viewer
