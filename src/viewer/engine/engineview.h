#pragma once

#include "pagerecovery.h"
#include "viewer/pageview.h"

#include <QUrl>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

namespace viewer {

class RecipePage;

// The page view on the web engine: the pages' profile, the page showing in a view of the engine's,
// and a fresh view in its place whenever the page's process has to be given up.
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

    PageViewEvents m_events;
    QColor m_background;
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    RecipePage *m_page = nullptr;
    PageRecovery m_recovery;
    bool m_silent = false;
};

} // namespace viewer
