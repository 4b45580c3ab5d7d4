#include "recipepage.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QWebEngineCertificateError>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>

namespace viewer {

Q_LOGGING_CATEGORY(lcPage, "quelvaro.page", QtWarningMsg)

namespace {

// How the web engine puts the "leave this page?" question of `beforeunload` to the page's owner.
bool isLeavePageQuestion(const QString &message)
{
    return message
           == QCoreApplication::translate("QWebEnginePage", "Are you sure you want to leave this page? "
                                                            "Changes that you made may not be saved.");
}

} // namespace

RecipePage::RecipePage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    QWebEngineSettings *pageSettings = settings();
    // A local page reaches no remote address by itself (which local files its scripts may read is the
    // view's profile's concern).
    pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    pageSettings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    pageSettings->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);

    // Requests that could only bring up a dialog, a window or a file are refused, always and silently.
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl &origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl &, QAuthenticator *authenticator) { *authenticator = QAuthenticator(); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl &, QAuthenticator *authenticator, const QString &) { *authenticator = QAuthenticator(); });
    connect(this, &QWebEnginePage::selectClientCertificate, this,
            [](QWebEngineClientCertificateSelection selection) { selection.selectNone(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    // printRequested has no answer: unheard, it prints nothing and shows nothing.
}

QWebEnginePage *RecipePage::createWindow(WebWindowType)
{
    bool cancel = false;
    emit newWindowRequested(cancel);
    // Not refused: the address opens here, in the one view there is.
    return cancel ? nullptr : this;
}

void RecipePage::javaScriptAlert(const QUrl &securityOrigin, const QString &message)
{
    if (!m_silent)
        QWebEnginePage::javaScriptAlert(securityOrigin, message);
}

bool RecipePage::javaScriptConfirm(const QUrl &securityOrigin, const QString &message)
{
    if (!m_silent)
        return QWebEnginePage::javaScriptConfirm(securityOrigin, message);
    // Answering "stay" would hold the view on that page for every later navigation.
    return isLeavePageQuestion(message);
}

bool RecipePage::javaScriptPrompt(const QUrl &securityOrigin, const QString &message, const QString &defaultValue,
                                  QString *result)
{
    if (!m_silent)
        return QWebEnginePage::javaScriptPrompt(securityOrigin, message, defaultValue, result);
    return false;
}

void RecipePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                          const QString &sourceID)
{
    if (level == ErrorMessageLevel)
        qCWarning(lcPage, "%ls:%d: %ls", qUtf16Printable(sourceID), lineNumber, qUtf16Printable(message));
    else
        qCDebug(lcPage, "%ls:%d: %ls", qUtf16Printable(sourceID), lineNumber, qUtf16Printable(message));
}

QStringList RecipePage::chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                                    const QStringList &acceptedMimeTypes)
{
    if (!m_silent)
        return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
    return {};
}

} // namespace viewer
