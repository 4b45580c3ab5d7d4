#include "engineview.h"

#include "recipepage.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <utility>

using namespace Qt::StringLiterals;

namespace viewer {
namespace {

// What the page area says in place of a page that cannot be shown.
const QString CrashedNotice = u"此页无法显示：显示它的进程一再意外终止，已不再重新载入。"_s;
const QString NotAnsweringNotice = u"此页长时间没有响应，已被停止。"_s;
const QString TooCostlyNotice = u"此页请求文件过多，已被停止。"_s;
// How long a page may take before the page area stops showing the one before it: longer than a page
// of the folder takes to show, so that a selection never flashes.
constexpr int CoverAfterMs = 150;

} // namespace

EngineView::EngineView(QWidget *parent, const QColor &background, const QString &pageFolder, PageViewEvents events)
    : QWidget(parent)
    , m_events(std::move(events))
    , m_background(background)
    , m_folder(pageFolder)
    , m_profile(RecipePage::createProfile(m_folder, this,
                                          {.fileAnswered =
                                               [this] {
                                                   if (m_events.fileAnswered)
                                                       m_events.fileAnswered();
                                               },
                                           .requestFlood = [this] { m_recovery.endCostlyPage(); }}))
{
    setFocusPolicy(Qt::StrongFocus);
    // The page asked for may have loaded without a word from the engine: the recovery's questions tell.
    connect(&m_recovery, &PageRecovery::askedPageLoaded, this, [this] {
        uncover();
        m_toldLoaded = m_page->url();
        tellLoadFinished(true);
    });
    m_coverDelay.setSingleShot(true);
    m_coverDelay.setInterval(CoverAfterMs);
    connect(&m_coverDelay, &QTimer::timeout, this, &EngineView::coverLoadingPage);
    createView();
}

EngineView::~EngineView()
{
    // The view, and the page with it, go before their profile.
    delete m_view;
}

void EngineView::setSilent(bool silent)
{
    // Kept here as well as on the page, because createView() must give the setting to each later
    // page.
    m_silent = silent;
    m_page->setSilent(silent);
}

void EngineView::setZoomFactor(qreal factor)
{
    m_zoom = factor;
    m_page->setZoomFactor(factor);
}

void EngineView::load(const QUrl &address)
{
    showPage(m_folder.pageAddress(address), PageRecovery::Asker::Reader);
}

void EngineView::readText(std::function<void(const QString &text)> done)
{
    if (m_notice && m_notice->isVisible()) {
        QTimer::singleShot(0, this, [done = std::move(done), text = m_notice->text()] { done(text); });
        return;
    }
    m_page->toPlainText([self = QPointer(this), done = std::move(done)](const QString &text) {
        if (self)
            done(text);
    });
}

void EngineView::scrollToFraction(qreal fraction)
{
    // In the program's own world: the page's scripts neither see nor change it.
    m_page->runJavaScript(
        u"window.scrollTo(0, %1 * Math.max(0, document.documentElement.scrollHeight - window.innerHeight))"_s.arg(
            qBound(0.0, fraction, 1.0)),
        QWebEngineScript::ApplicationWorld);
}

void EngineView::showPage(const QUrl &address, PageRecovery::Asker asker)
{
    if (m_notice)
        m_notice->hide();
    m_loading = address;
    m_loadingShows = false;
    m_toldLoaded.clear();
    m_coverDelay.start();
    m_view->load(address);
    m_recovery.navigationStarted(m_page, address, asker);
    // The engine keeps a zoom by the pages' host; each page gets the window's anew.
    if (m_zoom != 1)
        m_page->setZoomFactor(m_zoom);
}

void EngineView::createView()
{
    m_view = new QWebEngineView(this);
    m_page = new RecipePage(m_profile, m_folder, m_view);
    m_page->setSilent(m_silent);
    m_page->setBackgroundColor(m_background);
    if (m_zoom != 1)
        m_page->setZoomFactor(m_zoom);
    m_view->setPage(m_page);
    m_view->setGeometry(rect());

    connect(m_page, &QWebEnginePage::urlChanged, this,
            [this](const QUrl &url) { m_loadingShows = m_loadingShows || url == m_loading; });
    // A page that draws as it loads (a long table) shows from its first frame, which tells its size.
    connect(m_page, &QWebEnginePage::contentsSizeChanged, this, [this] {
        if (m_loadingShows)
            uncover();
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        // (Loads fold into one another: the page asked for has loaded once it, or a page it went on
        // to, has.)
        const bool asked = m_loadingShows || m_page->url() == m_loading;
        if (asked)
            uncover();
        m_recovery.loadFinished();
        // (Told already, where the page told first.)
        if (std::exchange(m_toldLoaded, QUrl()) != m_page->url() || !asked)
            tellLoadFinished(ok);
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                const PageRecovery::RecoveryAction next = m_recovery.processEnded(m_page->url(), status);
                // Not from inside the engine's own notification.
                if (next.action != PageRecovery::RecoveryAction::Action::Nothing)
                    QTimer::singleShot(0, this, [this, next] { recover(next); });
            });

    setFocusProxy(m_view);
    m_view->show();
    if (m_cover)
        m_cover->raise();
    if (m_notice)
        m_notice->raise();
}

void EngineView::tellLoadFinished(bool ok)
{
    if (m_events.loadFinished)
        m_events.loadFinished(m_folder.fileAddress(m_page->url()), ok);
}

void EngineView::fillPageArea(QWidget *panel) const
{
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, m_background);
    panel->setPalette(palette);
    panel->setGeometry(rect());
}

void EngineView::coverLoadingPage()
{
    // The page before would go on showing under the new title until the new one draws (for seconds,
    // with a heavy page): the page area shows the window's face instead.
    if (!m_cover) {
        m_cover = new QWidget(this);
        m_cover->setObjectName(u"LoadingCover"_s);
        fillPageArea(m_cover);
    }
    m_cover->show();
    m_cover->raise();
    if (m_notice)
        m_notice->raise();
}

void EngineView::uncover()
{
    m_coverDelay.stop();
    if (m_cover)
        m_cover->hide();
}

void EngineView::recover(const PageRecovery::RecoveryAction &next)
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
    switch (next.action) {
    case PageRecovery::RecoveryAction::Action::Load:
        showPage(next.address, PageRecovery::Asker::Recovery);
        break;
    case PageRecovery::RecoveryAction::Action::ShowCrashed:
        showNotice(CrashedNotice);
        break;
    case PageRecovery::RecoveryAction::Action::ShowNotAnswering:
        showNotice(NotAnsweringNotice);
        break;
    case PageRecovery::RecoveryAction::Action::ShowTooCostly:
        showNotice(TooCostlyNotice);
        break;
    case PageRecovery::RecoveryAction::Action::Nothing:
        break;
    }
}

void EngineView::showNotice(const QString &text)
{
    if (!m_notice) {
        m_notice = new QLabel(this);
        m_notice->setObjectName(u"PageNotice"_s);
        m_notice->setTextFormat(Qt::PlainText);
        m_notice->setAlignment(Qt::AlignCenter);
        m_notice->setWordWrap(true);
        m_notice->setMargin(24);
        fillPageArea(m_notice);
    }
    uncover();
    m_notice->setText(text);
    m_notice->show();
    m_notice->raise();
    if (m_events.noticeShown)
        m_events.noticeShown();
}

void EngineView::resizeEvent(QResizeEvent *)
{
    m_view->setGeometry(rect());
    if (m_cover)
        m_cover->setGeometry(rect());
    if (m_notice)
        m_notice->setGeometry(rect());
}

} // namespace viewer
