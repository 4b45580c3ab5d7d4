/*
 * Shows web pages through a page view whose engine is loaded late: by the zero-delay timer that a
 * paint sets, or sooner when Navigate or another caller runs startEngine. Each route ends in
 * startEngine, which makes the view once and remembers a failure, so later calls return at once.
 * What was set before the view exists, such as silence, waits in members and is handed over when
 * it is made.
 */
#include "viewer/webbrowser.h"

#include "engineloader.h"
#include "platform/startupclock.h"
#include "viewer/pageview.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QTimer>

#include <utility>

namespace viewer {

Q_LOGGING_CATEGORY(lcViewer, "quelvaro.viewer", QtWarningMsg)

WebBrowser::WebBrowser(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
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

void WebBrowser::Navigate(const QString &path)
{
    platform::noteSelection("navigation");
    m_url = QUrl::fromLocalFile(path);
    if (startEngine())
        m_view->load(m_url);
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
    events.loadFinished = [this](const QUrl &url, bool ok) {
        // The flag is cleared as it is read, so later loads are not noted; a failed first load
        // counts too.
        if (std::exchange(m_firstLoad, false))
            platform::noteStartup("first page loaded");
        emit loadFinished(url, ok);
    };
    m_view = engine->createPageView(this, palette().color(QPalette::Window), m_pageFolder, std::move(events));
    m_view->setSilent(m_silent);
    platform::noteStartup("page view made");

    QWidget *view = m_view->widget();
    // Resize events that came before the view existed did not reach it, so it takes the current
    // size here.
    view->setGeometry(rect());
    setFocusProxy(view);
    view->show();
    return true;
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
}

} // namespace viewer
