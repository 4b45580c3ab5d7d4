#include "engineview.h"

#include "recipepage.h"

#include <QApplication>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace viewer {

EngineView::EngineView(QWidget *parent, const QColor &background, PageViewEvents events)
    : QWidget(parent)
    , m_events(std::move(events))
    , m_background(background)
    , m_profile(RecipePage::createProfile(this))
{
    setFocusPolicy(Qt::StrongFocus);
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
    m_view->load(address);
    m_recovery.navigationStarted(m_page, address);
}

void EngineView::createView()
{
    m_view = new QWebEngineView(this);
    m_page = new RecipePage(m_profile, m_view);
    m_page->setSilent(m_silent);
    m_page->setBackgroundColor(m_background);
    m_view->setPage(m_page);
    m_view->setGeometry(rect());

    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_recovery.loadFinished(ok);
        if (m_events.loadFinished)
            m_events.loadFinished(m_page->url(), ok);
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (const std::optional<QUrl> next = m_recovery.processEnded(m_page->url(), status)) {
                    // Not from inside the engine's own notification.
                    QTimer::singleShot(0, this, [this, address = *next] { replaceView(address); });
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
        load(address);
}

void EngineView::resizeEvent(QResizeEvent *)
{
    m_view->setGeometry(rect());
}

} // namespace viewer
