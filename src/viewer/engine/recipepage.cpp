#include "recipepage.h"

#include <QAction>
#include <QAuthenticator>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace viewer {

Q_LOGGING_CATEGORY(lcPage, "quelvaro.page", QtWarningMsg)

namespace {

// The name under which the script engine offers its collector to the pages' scripts.
constexpr char Collector[] = "quelvaroCollect";
// How long the reader rests on a page before its process's garbage is collected.
constexpr int IdleMs = 500;

// How the web engine puts the "leave this page?" question of `beforeunload` to the page's owner.
bool isLeavePageQuestion(const QString &message)
{
    return message
           == QCoreApplication::translate("QWebEnginePage", "Are you sure you want to leave this page? "
                                                            "Changes that you made may not be saved.");
}

// A page's scripts may not read local files: no file address is fetched by script. A page's own
// images, style sheets, fonts and frames still load.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.requestUrl().isLocalFile() && info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr) {
            qCInfo(lcPage, "Refused a script's read of %s", qPrintable(info.requestUrl().toDisplayString()));
            info.block(true);
        }
    }
};

} // namespace

QByteArray RecipePage::scriptEngineSwitch()
{
    // Scripts' memory is kept small and collected as the reader goes: otherwise a page process grows by
    // tens of megabytes over a few thousand pages. Qt 6.8's script engine puts off its first full
    // collection until the scripts hold far more than these pages ever do (measured: some 340 MB over
    // 2,000 held-key pages); from 8 MB on, its limits follow what the pages really keep, and a page that
    // needs more still gets it.
    return QByteArray("--js-flags=\"--optimize-for-size --initial-old-space-size=8 --expose-gc-as=") + Collector + '"';
}

QWebEngineProfile *RecipePage::createProfile(QObject *parent)
{
    // Off the record: no cache, no cookies, nothing on disk.
    auto *profile = new QWebEngineProfile(parent);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.8 would remember a refusal and refuse the next request unseen: each one is asked, and
    // noted, anew.
    profile->setPersistentPermissionsPolicy(QWebEngineProfile::PersistentPermissionsPolicy::AskEveryTime);
#endif
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, [](QWebEngineDownloadRequest *download) {
        qCInfo(lcPage, "Refused a download of %s", qPrintable(download->url().toDisplayString()));
        download->cancel();
    });
    return profile;
}

RecipePage::RecipePage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    QWebEngineSettings *pageSettings = settings();
    // A local page reaches no remote address by itself.
    pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    pageSettings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    pageSettings->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
    setUrlRequestInterceptor(new LocalFileGuard(this));
    refuseRequests();
    trimContextMenu();
    collectWhenIdle();
}

void RecipePage::collectWhenIdle()
{
    // Every page left behind stays in its process's memory until the next collection, which the
    // script engine times by its own measure: at a held key's pace that is some ten megabytes later.
    // Once the reader rests on a page, what the pages before it left is collected at once. (Qt 6.4's
    // engine gives the memory back with it; Qt 6.8's keeps the freed pages for the next pages' scripts
    // until its own memory reducer runs, some seconds later.)
    m_idle.setSingleShot(true);
    m_idle.setInterval(IdleMs);
    connect(this, &QWebEnginePage::loadStarted, &m_idle, &QTimer::stop);
    connect(this, &QWebEnginePage::loadFinished, &m_idle, qOverload<>(&QTimer::start));
    connect(&m_idle, &QTimer::timeout, this, [this] {
        runJavaScript(QStringLiteral("typeof %1 === 'function' && %1()").arg(QLatin1String(Collector)),
                      QWebEngineScript::ApplicationWorld);
    });
}

void RecipePage::refuseRequests()
{
    // Requests that could only bring up a dialog, a window or a file are refused, always and silently.
    refusePermissions();
    connect(this, &QWebEnginePage::fullScreenRequested, this, [](QWebEngineFullScreenRequest request) {
        qCInfo(lcPage, "Refused full screen to %s", qPrintable(request.origin().toDisplayString()));
        request.reject();
    });
    connect(this, &QWebEnginePage::certificateError, this, [](QWebEngineCertificateError error) {
        qCWarning(lcPage, "Refused the certificate of %s: %s", qPrintable(error.url().toDisplayString()),
                  qPrintable(error.description()));
        error.rejectCertificate();
    });
    connect(this, &QWebEnginePage::authenticationRequired, this, [](const QUrl &url, QAuthenticator *authenticator) {
        qCInfo(lcPage, "Refused to log in to %s", qPrintable(url.toDisplayString()));
        *authenticator = QAuthenticator();
    });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl &, QAuthenticator *authenticator, const QString &proxy) {
                qCInfo(lcPage, "Refused to log in to the proxy %s", qPrintable(proxy));
                *authenticator = QAuthenticator();
            });
    connect(this, &QWebEnginePage::selectClientCertificate, this,
            [](QWebEngineClientCertificateSelection selection) { selection.selectNone(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    // printRequested has no answer: unheard, it prints nothing and shows nothing.
}

void RecipePage::refusePermissions()
{
    // Qt 6.8 asks with a request object of its own; the question and the answer stay the same.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    connect(this, &QWebEnginePage::permissionRequested, this, [](const QWebEnginePermission &permission) {
        qCInfo(lcPage, "Refused %s the permission %d", qPrintable(permission.origin().toDisplayString()),
               int(permission.permissionType()));
        permission.deny();
    });
#else
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl &origin, Feature feature) {
        qCInfo(lcPage, "Refused %s the permission %d", qPrintable(origin.toDisplayString()), int(feature));
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
#endif
}

void RecipePage::trimContextMenu()
{
    // The context menu offers nothing that could only open a window or save a file, both of which
    // the page refuses.
    for (const WebAction refused :
         {OpenLinkInNewWindow, OpenLinkInNewTab, OpenLinkInNewBackgroundTab, ViewSource, SavePage, DownloadLinkToDisk,
          DownloadImageToDisk, DownloadMediaToDisk, InspectElement})
        action(refused)->setVisible(false);
}

QWebEnginePage *RecipePage::createWindow(WebWindowType)
{
    // Every request for a new window is refused, with no condition: a link aimed at one, a script's
    // window.open, a command to open a link in one. The view stays on its page.
    qCInfo(lcPage, "Refused a new window from %s", qPrintable(url().toDisplayString()));
    return nullptr;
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
