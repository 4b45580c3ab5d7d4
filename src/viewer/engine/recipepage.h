#pragma once

#include "pageconsole.h"
#include "pagefolder.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWebEnginePage>

#include <functional>

class QWebEngineProfile;
class QWebEngineView;

namespace viewer {

// The whole page policy of the recipe view in one place: what a page may show, open, ask, fetch, reach
// or keep. Pages are input: a page set may be replaced, so whatever a page does, it reaches the files
// of its folder and nothing else, no server at all. Each refusal leaves a line in the log
// (quelvaro.page, at the info level).
class RecipePage : public QWebEnginePage
{
    Q_OBJECT

public:
    // The page addresses, made known to the web engine before it starts (once for the process).
    static void registerPageScheme();

    // What the pages' profile tells its owner, on the window's thread.
    struct ProfileEvents
    {
        // A request for a file has been answered (served or refused).
        std::function<void()> fileAnswered;
        // The pages have asked for more than MaxRequests within RequestWindowMs: far more than any page
        // needs, and faster than the window's thread can answer (each request waiting meanwhile holds
        // an open file and a buffer of the engine's). The rest of that time's requests are refused.
        std::function<void()> requestFlood;
    };
    static constexpr int MaxRequests = 200;
    static constexpr int RequestWindowMs = 250;

    // The profile the pages of `folder` share: everything in memory, so that nothing is written; no
    // download; the folder's files served under page addresses, and nothing else; every request of
    // theirs, from a page or a frame, held to the folder; no worker, no storage.
    static QWebEngineProfile *createProfile(const PageFolder &folder, QObject *parent, ProfileEvents events = {});

    // The web engine's switches for every page process, read once as the engine starts: script memory
    // kept small and bounded, a way for the page's owner to collect a page process's garbage, and no
    // way out to any network, whatever reaches the engine's network side without a request of its own.
    static QList<QByteArray> engineSwitches();

    // The most memory of its own a page's process may hold, whatever its scripts make (its scripts'
    // objects alone stop far below, at the script engine's own ceiling). Set for the web engine's
    // processes as they start, which start pages' processes with it. An honest heavy page needs room:
    // on Qt 6.11 a page of 15,000 table rows holds some 850 MB of its own and 1 GB of data (its
    // process died at a ceiling of 1 GB).
    static constexpr qint64 ProcessMemoryCeiling = qint64(1536) << 20;
    // The most a page's blobs may hold together, in megabytes; their bytes live in the program's own
    // process.
    static constexpr int BlobBudgetMb = 64;

    // The page of `view`, which owns it: nothing the page does opens a window of the view's.
    RecipePage(QWebEngineProfile *profile, const PageFolder &folder, QWebEngineView *view);

    // When silent, nothing a page does shows a dialog of the view's own.
    void setSilent(bool silent) { m_silent = silent; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &message, const QString &defaultValue,
                          QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;

private:
    void refuseRequests();
    void refusePermissions();
    void trimContextMenu();
    void collectWhenIdle();

    PageFolder m_folder;
    PageConsole m_console;
    QElapsedTimer m_consoleClock;
    bool m_silent = false;
    QTimer m_idle;
};

} // namespace viewer
