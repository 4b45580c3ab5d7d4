#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

namespace viewer {

class RecipePage;

// The page view of the main window. It stands in its place from the start, but the web engine behind
// it starts only once the window has been painted, so the window comes up as fast as a plain one;
// until then, and until the first page, it shows the window's background.
class WebBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit WebBrowser(QWidget *parent = nullptr);
    ~WebBrowser() override;

    void setSilent(bool silent);
    bool Silent() const { return m_silent; }

    // Hands the view the file address of `path` and returns at once; the view loads it afterwards.
    void Navigate(const QString &path);

    // The address last asked for, shown or still loading.
    QUrl url() const { return m_url; }
    // Null until the web engine has started.
    QWebEngineView *view() const { return m_view; }
    RecipePage *page() const { return m_page; }

    // Starts the web engine now rather than after the first paint.
    void startEngine();

signals:
    // A page asks for a new window; it is refused when `Cancel` comes back true.
    void NewWindow2(QObject *ASender, bool &Cancel);
    void loadFinished(const QUrl &url, bool ok);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createView();
    void replaceView(const QUrl &address);
    void watchForStuckPage();

    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    RecipePage *m_page = nullptr;
    QUrl m_url;
    bool m_silent = false;
    bool m_startScheduled = false;
    int m_recoveries = 0;
    // A navigation waits on a page that no longer answers: its process is ended, and the address
    // asked for loads in a fresh one.
    int m_navigation = 0;
    bool m_endingStuckPage = false;
};

} // namespace viewer
