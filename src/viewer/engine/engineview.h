#pragma once

#include "pagefolder.h"
#include "pagerecovery.h"
#include "viewer/pageview.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

class QLabel;
class QWebEngineProfile;
class QWebEngineView;

namespace viewer {

class RecipePage;

// The page view on the web engine: the pages' profile, the page showing in a view of the engine's,
// a fresh view in its place whenever the page's process has to be given up, and a notice in the page
// area for a page that cannot be shown.
class EngineView
    : public QWidget
    , public PageView
{
    Q_OBJECT

public:
    EngineView(QWidget *parent, const QColor &background, const QString &pageFolder, PageViewEvents events);
    ~EngineView() override;

    QWidget *widget() override { return this; }
    void setSilent(bool silent) override;
    void setZoomFactor(qreal factor) override;
    void load(const QUrl &address) override;
    void readText(std::function<void(const QString &text)> done) override;
    void scrollToFraction(qreal fraction) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPage(const QUrl &address, PageRecovery::Asker asker);
    void createView();
    void recover(const PageRecovery::RecoveryAction &next);
    void showNotice(const QString &text);
    // While the page asked for takes its time, the page area shows the window's face, not the page
    // before.
    void coverLoadingPage();
    // A panel of the window's face over the whole page area, in place of a page.
    void fillPageArea(QWidget *panel) const;
    void uncover();
    // Tells the window that the page showing has loaded, or failed to.
    void tellLoadFinished(bool ok);

    PageViewEvents m_events;
    QColor m_background;
    PageFolder m_folder;
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    RecipePage *m_page = nullptr;
    QLabel *m_notice = nullptr;
    QWidget *m_cover = nullptr;
    QTimer m_coverDelay;
    QUrl m_loading;
    bool m_loadingShows = false;
    // The page the window was told has loaded before the engine said so.
    QUrl m_toldLoaded;
    PageRecovery m_recovery;
    bool m_silent = false;
    qreal m_zoom = 1;
};

} // namespace viewer
