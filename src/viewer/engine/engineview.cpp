#include "engineview.h"

#include "platform/process.h"
#include "recipepage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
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

} // namespace

EngineView::EngineView(QWidget *parent, const QColor &background, PageViewEvents events)
    : QWidget(parent)
    , m_events(std::move(events))
    , m_background(background)
{
    setFocusPolicy(Qt::StrongFocus);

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

EngineView::~EngineView()
{
    // The view, and the page with it, go before their profile.
    delete m_view;
}

void EngineView::setSilent(bool silent)
{
    m_silent = silent;
    m_page->setSilent(silent);
}

void EngineView::load(const QUrl &address)
{
    m_url = address;
    m_view->load(m_url);
    watchForStuckPage();
}

void EngineView::watchForStuckPage()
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

void EngineView::createView()
{
    m_view = new RecipeView(this);
    m_page = new RecipePage(m_profile, m_view);
    m_page->setSilent(m_silent);
    m_page->setBackgroundColor(m_background);
    m_view->setPage(m_page);
    m_view->setGeometry(rect());

    connect(m_page, &RecipePage::newWindowRequested, this, [this](bool &cancel) {
        if (m_events.newWindowRequested)
            m_events.newWindowRequested(cancel);
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            m_recoveries = 0;
        if (m_events.loadFinished)
            m_events.loadFinished(m_page->url(), ok);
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

void EngineView::replaceView(const QUrl &address)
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

void EngineView::resizeEvent(QResizeEvent *)
{
    m_view->setGeometry(rect());
}

} // namespace viewer
