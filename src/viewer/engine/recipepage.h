#pragma once

#include <QTimer>
#include <QWebEnginePage>

class QWebEngineProfile;

namespace viewer {

// The whole page policy of the recipe view in one place: what a page may show, open, ask, fetch or
// keep. Each refusal leaves a line in the log (quelvaro.page, at the info level).
class RecipePage : public QWebEnginePage
{
    Q_OBJECT

public:
    // The profile the pages share: everything in memory, so that nothing is written, and no download.
    static QWebEngineProfile *createProfile(QObject *parent);

    // The script engine's switch for every page process: memory kept small, and a way for the page's
    // owner to collect a page process's garbage.
    static QByteArray scriptEngineSwitch();

    explicit RecipePage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // When silent, nothing a page does shows a dialog of the view's own.
    bool isSilent() const { return m_silent; }
    void setSilent(bool silent) { m_silent = silent; }

protected:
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

    bool m_silent = false;
    QTimer m_idle;
};

} // namespace viewer
