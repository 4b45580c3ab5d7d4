#pragma once

#include <QWebEnginePage>

namespace viewer {

// The whole page policy of the recipe view in one place: what a page may show, open, ask or keep.
class RecipePage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit RecipePage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // When silent, nothing a page does shows a dialog or a window of the view's own.
    bool isSilent() const { return m_silent; }
    void setSilent(bool silent) { m_silent = silent; }

signals:
    // A page asks for a new window; it is refused when `cancel` comes back true.
    void newWindowRequested(bool &cancel);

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
    bool m_silent = false;
};

} // namespace viewer
