#pragma once

#include <QUrl>
#include <QWidget>

namespace viewer {

class PageView;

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
    // Throws std::runtime_error when the web engine cannot start.
    void Navigate(const QString &path);

    // The address last asked for, shown or still loading.
    QUrl url() const { return m_url; }
    bool hasEngine() const { return m_view; }

    // Starts the web engine now rather than after the first paint; false, with the reason logged,
    // when it cannot start.
    bool startEngine();

signals:
    // A page asks for a new window; it is refused when `Cancel` comes back true.
    void NewWindow2(QObject *ASender, bool &Cancel);
    void loadFinished(const QUrl &url, bool ok);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PageView *m_view = nullptr;
    QString m_engineError;
    QUrl m_url;
    bool m_silent = false;
    bool m_startScheduled = false;
};

} // namespace viewer
