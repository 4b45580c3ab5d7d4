#include "webbrowser.h"

#include "platform/process.h"
#include "recipepage.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QOpenGLWidget>
#include <QPainter>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <memory>
#include <utility>

namespace viewer {
namespace {

// A page that dies again and again is given up after this many fresh starts in a row.
constexpr int MaxRecoveries = 3;
// How long a page may keep a new navigation waiting without answering.
constexpr int StuckPageTimeout = 1000;

// The view's own context menu, without the commands that could only open a window or save a file,
// both of which the view refuses.
class RecipeView : public QWebEngineView
{
public:
    using QWebEngineView::QWebEngineView;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        QMenu *menu = createStandardContextMenu();
        for (const QWebEnginePage::WebAction refused :
             {QWebEnginePage::OpenLinkInNewWindow, QWebEnginePage::OpenLinkInNewTab,
              QWebEnginePage::OpenLinkInNewBackgroundTab, QWebEnginePage::ViewSource, QWebEnginePage::SavePage,
              QWebEnginePage::DownloadLinkToDisk, QWebEnginePage::DownloadImageToDisk,
              QWebEnginePage::DownloadMediaToDisk, QWebEnginePage::InspectElement})
            menu->removeAction(page()->action(refused));
        // Separators left at the ends or side by side say nothing.
        QAction *previous = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator() && (!previous || previous->isSeparator()))
                menu->removeAction(action);
            else
                previous = action;
        }
        if (previous && previous->isSeparator())
            menu->removeAction(previous);

        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (menu->actions().isEmpty())
            menu->close();
        else
            menu->popup(event->globalPos());
    }
};

// A page's scripts may not read local files: no file address is fetched by script. A page's own
// images, style sheets, fonts and frames still load.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.requestUrl().isLocalFile() && info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr)
            info.block(true);
    }
};

// With a screen reader listening, the engine is asked to build the pages' accessibility trees, so that
// a page is read out like the window around it. It takes the request only before it starts.
void exposePagesToAssistiveTechnology()
{
    constexpr char Flags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    const QByteArray flag = "--force-renderer-accessibility";
    QByteArray flags = qgetenv(Flags);
    if (QAccessible::isActive() && !flags.contains(flag))
        qputenv(Flags, flags.isEmpty() ? flag : flags + ' ' + flag);
}

} // namespace

WebBrowser::WebBrowser(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The web view draws through the graphics card's interface, and a window that gains such a widget
    // once it is on screen is destroyed and made anew: a flicker, and a new window for the window
    // manager. A hidden widget of that kind, there from the start, has the window made that way at once.
    // (Platforms without that interface, such as offscreen, draw the view in software: no such widget.)
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb" || platform == u"wayland" || platform == u"windows" || platform == u"cocoa") {
        auto *surface = new QOpenGLWidget(this);
        surface->setObjectName(QStringLiteral("AcceleratedSurface"));
        surface->resize(1, 1);
        surface->hide();
    }
}

WebBrowser::~WebBrowser()
{
    // The view, and the page with it, go before their profile.
    delete m_view;
}

void WebBrowser::setSilent(bool silent)
{
    m_silent = silent;
    if (m_page)
        m_page->setSilent(silent);
}

void WebBrowser::Navigate(const QString &path)
{
    m_url = QUrl::fromLocalFile(path);
    startEngine();
    m_view->load(m_url);
    watchForStuckPage();
}

void WebBrowser::watchForStuckPage()
{
    if (m_page->renderProcessPid() <= 0)
        return;
    // The page that is showing must answer a trivial script soon, or leave for the new address.
    const int navigation = ++m_navigation;
    auto answered = std::make_shared<bool>(false);
    m_page->runJavaScript(QStringLiteral("0"), [answered](const QVariant &) { *answered = true; });
    QTimer::singleShot(StuckPageTimeout, this, [this, navigation, answered] {
        if (navigation != m_navigation || *answered || m_page->url() == m_url)
            return;
        m_endingStuckPage = true;
        platform::KillProcess(m_page->renderProcessPid());
    });
}

void WebBrowser::startEngine()
{
    if (m_view)
        return;
    exposePagesToAssistiveTechnology();

    // A profile of its own that keeps everything in memory: the program writes nothing, no cache, no
    // cookies, and never starts a download.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setUrlRequestInterceptor(new LocalFileGuard(m_profile));
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });

    createView();
}

void WebBrowser::createView()
{
    m_view = new RecipeView(this);
    m_page = new RecipePage(m_profile, m_view);
    m_page->setSilent(m_silent);
    m_page->setBackgroundColor(palette().color(QPalette::Window));
    m_view->setPage(m_page);
    m_view->setGeometry(rect());

    connect(m_page, &RecipePage::newWindowRequested, this, [this](bool &cancel) { emit NewWindow2(this, cancel); });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            m_recoveries = 0;
        emit loadFinished(m_page->url(), ok);
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                // Not from inside the engine's own notification.
                if (std::exchange(m_endingStuckPage, false)) {
                    // Ended on purpose: on to the address asked for.
                    QTimer::singleShot(0, this, [this] { replaceView(m_url); });
                } else if (status != QWebEnginePage::NormalTerminationStatus && m_recoveries < MaxRecoveries) {
                    ++m_recoveries;
                    // Back to the address the view was showing.
                    QTimer::singleShot(0, this, [this, showing = m_page->url()] { replaceView(showing); });
                }
            });

    setFocusProxy(m_view);
    m_view->show();
}

void WebBrowser::replaceView(const QUrl &address)
{
    // A view whose page's process has died shows nothing more, whatever it loads: a fresh one takes
    // its place. (Its history goes with it.)
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    setFocusProxy(nullptr);
    delete m_view;
    m_view = nullptr;
    m_page = nullptr;
    createView();
    if (hadFocus)
        m_view->setFocus(Qt::OtherFocusReason);
    if (!address.isEmpty())
        m_view->load(address);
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
        m_view->setGeometry(rect());
}

} // namespace viewer
