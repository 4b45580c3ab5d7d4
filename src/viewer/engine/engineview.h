#pragma once

#include "viewer/pageview.h"

#include <QUrl>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

namespace viewer {

class RecipePage;

// The page view on the web engine: a profile of its own, the page policy, and a view that keeps
// showing pages when a page's process hangs or dies.
class EngineView
    : public QWidget
    , public PageView
{
    Q_OBJECT

public:
    EngineView(QWidget *parent, const QColor &background, PageViewEvents events);
    ~EngineView() override;

    QWidget *widget() override { return this; }
    void setSilent(bool silent) override;
    void load(const QUrl &address) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createView();
    void replaceView(const QUrl &address);
    void watchForStuckPage();

    PageViewEvents m_events;
    QColor m_background;
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    RecipePage *m_page = nullptr;
    QUrl m_url;
    bool m_silent = false;
    int m_recoveries = 0;
    // A navigation waits on a page that no longer answers: its process is ended, and the address
    // asked for loads in a fresh one.
    int m_navigation = 0;
    bool m_endingStuckPage = false;
};

} // namespace viewer
