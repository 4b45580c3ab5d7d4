#pragma once

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <exception>
#include <stdexcept>

namespace viewer {

class PageReading;
class PageView;

// The web engine behind the page view cannot start: its module is missing or cannot be loaded. (Thrown,
// it is copied as exceptions are.)
class EngineUnavailable : public std::runtime_error // clazy:exclude=copyable-polymorphic
{
public:
    using std::runtime_error::runtime_error;
};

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
    // Its pages are drawn `factor` times their own size: the window's scale.
    void setZoomFactor(qreal factor);

    // The folder of the pages: they may reach its files and those of the folders below it, and
    // nothing else. Set before the engine starts; until then, no file at all.
    void setPageFolder(const QString &folder) { m_pageFolder = folder; }
    QString pageFolder() const { return m_pageFolder; }

    // Hands the view the file address of `path` and returns at once; the view loads it afterwards.
    // Loads nothing when the web engine cannot start (see engineFailed).
    void Navigate(const QString &path);

    // The address last asked for, shown or still loading.
    QUrl url() const { return m_url; }
    bool hasEngine() const { return m_view; }

    // Starts the web engine now rather than after the first paint; false when it cannot start.
    bool startEngine();

signals:
    // The web engine cannot start (an EngineUnavailable). Told once; without an engine the view can
    // show nothing. (std::exception_ptr is the standard's own name for its type.)
    void engineFailed(std::exception_ptr error); // clazy:exclude=fully-qualified-moc-types
    void loadFinished(const QUrl &url, bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // With a screen reader, the page's text to read is the first stop in the page (see PageReading).
    // Returns whether a reader has come or gone; for one that came, the page's text is read anew.
    bool followScreenReader();
    // Hands the page's text, as the view shows it, to the reader's stop.
    void readTextForScreenReader();

    PageView *m_view = nullptr;
    PageReading *m_reading = nullptr;
    bool m_screenReaderActive = false;
    QUrl m_url;
    QString m_pageFolder;
    bool m_silent = false;
    qreal m_zoom = 1;
    bool m_startScheduled = false;
    bool m_engineFailed = false;
    bool m_firstLoad = true;

    // The window's repaints wait while a page's file is asked for (see holdRepaints).
    void holdRepaints();
    void releaseRepaints();
    QPointer<QWidget> m_heldWindow;
    bool m_holding = false;
    bool m_repaintHeld = false;
    QTimer m_holdLimit;
};

} // namespace viewer
