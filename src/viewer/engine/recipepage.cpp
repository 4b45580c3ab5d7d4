#include "recipepage.h"

#include <QAction>
#include <QAuthenticator>
#include <QBuffer>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QPointer>
#include <QQueue>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <memory>
#include <utility>

namespace viewer {

Q_LOGGING_CATEGORY(lcPage, "quelvaro.page", QtWarningMsg)
// What the pages write to their consoles: theirs, not the program's, so quiet unless asked for.
Q_LOGGING_CATEGORY(lcPageConsole, "quelvaro.page.console", QtWarningMsg)

namespace {

// The name under which the script engine offers its collector to the pages' scripts.
constexpr char Collector[] = "quelvaroCollect";
// How long the reader rests on a page before its process's garbage is collected.
constexpr int IdleMs = 500;
// The most a page's scripts may hold, in megabytes: the pages need a few.
constexpr int ScriptMemoryCeilingMb = 128;

// How the web engine puts the "leave this page?" question of `beforeunload` to the page's owner.
bool isLeavePageQuestion(const QString &message)
{
    return message
           == QCoreApplication::translate("QWebEnginePage", "Are you sure you want to leave this page? "
                                                            "Changes that you made may not be saved.");
}

// Where a page's request or navigation goes: to a file of the page folder by its page address, to
// what the page holds itself (about:blank, and data: and blob: addresses, made from its own text), or
// out of bounds: out of the folder, to any file by its own address, or to the network.
enum class Reach { Allowed, OutsideFolder, Network };

Reach reachOf(const PageFolder &folder, const QUrl &url)
{
    if (PageFolder::isPageAddress(url))
        return folder.servedFile(url).isEmpty() ? Reach::OutsideFolder : Reach::Allowed;
    if (url.isLocalFile())
        return Reach::OutsideFolder;
    const QString scheme = url.scheme();
    if (scheme == u"about" || scheme == u"data" || scheme == u"blob")
        return Reach::Allowed;
    return Reach::Network;
}

// Every request of the pages that the engine shows its owner, from a page or a frame, by whatever it
// loads: files of the page folder only, and none read by script. A page's own images, style sheets,
// fonts, frames and links within its folder still load.
class PageRequestGuard : public QWebEngineUrlRequestInterceptor
{
public:
    PageRequestGuard(PageFolder folder, std::function<void()> flood, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_folder(std::move(folder))
        , m_flood(std::move(flood))
    {}

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        // The program's own navigation is never held up (it has no page behind it).
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame || !info.initiator().isEmpty()) {
            if (!m_window.isValid() || m_window.elapsed() >= RecipePage::RequestWindowMs) {
                m_window.start();
                m_requests = 0;
            }
            if (++m_requests > RecipePage::MaxRequests) {
                if (m_requests == RecipePage::MaxRequests + 1) {
                    qCInfo(lcPage, "Refused the pages' requests: over %d in %d ms", RecipePage::MaxRequests,
                           RecipePage::RequestWindowMs);
                    if (m_flood)
                        m_flood();
                }
                info.block(true);
                return;
            }
        }
        const QUrl url = info.requestUrl();
        // Named in the log as the file it is, where it is one.
        const auto shown = [&] { return m_folder.fileAddress(url).toDisplayString(); };
        if ((PageFolder::isPageAddress(url) || url.isLocalFile())
            && info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr) {
            qCInfo(lcPage, "Refused a script's read of %s", qPrintable(shown()));
            info.block(true);
            return;
        }
        switch (reachOf(m_folder, url)) {
        case Reach::Allowed:
            return;
        case Reach::OutsideFolder:
            qCInfo(lcPage, "Refused a request outside the page folder (type %d): %s", int(info.resourceType()),
                   qPrintable(shown()));
            break;
        case Reach::Network:
            qCInfo(lcPage, "Refused a request to the network (type %d): %s", int(info.resourceType()),
                   qPrintable(shown()));
            break;
        }
        info.block(true);
    }

private:
    const PageFolder m_folder;
    const std::function<void()> m_flood;
    QElapsedTimer m_window;
    int m_requests = 0;
};

// The one reader of files for the pages: what a page address names, if it is a file of the page
// folder, and nothing else, to whatever asks (a page, a frame, or anything a page starts that the
// guard never sees).
//
// A page may ask for files faster than it reads them, and every request holds a buffer of the engine's
// in the program's own process until the page has read its answer. So a few requests are answered at
// a time, a queue waits behind them, and the rest are refused at once; the program's own navigation
// never waits. A file is read whole and closed before it is handed over, unless it is large, so that
// no waiting request holds a file open. (A page that asks faster than the window's thread can even
// see its requests is the guard's to stop.)
class PageFileReader : public QWebEngineUrlSchemeHandler
{
public:
    static constexpr int MaxAnswering = 16;
    static constexpr int MaxWaiting = 1024;
    static constexpr qint64 ReadWholeBytes = qint64(4) << 20;

    PageFileReader(PageFolder folder, std::function<void()> answered, QObject *parent)
        : QWebEngineUrlSchemeHandler(parent)
        , m_folder(std::move(folder))
        , m_answered(std::move(answered))
    {}

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        // A navigation the program starts has no page behind it.
        if (job->initiator().isEmpty() || m_answering < MaxAnswering) {
            start(job);
        } else if (m_waiting.size() < MaxWaiting) {
            m_waiting.enqueue(job);
        } else {
            if (!std::exchange(m_refusing, true))
                qCInfo(lcPage, "Refused the pages' requests while %d wait: they ask faster than they read",
                       int(m_waiting.size()));
            job->fail(QWebEngineUrlRequestJob::RequestFailed);
        }
        if (m_answered)
            m_answered();
    }

private:
    void start(QWebEngineUrlRequestJob *job)
    {
        // A job goes once the page has read its answer, or no longer wants it.
        ++m_answering;
        connect(job, &QObject::destroyed, this, [this] {
            --m_answering;
            startWaiting();
        });
        answer(job);
    }

    void startWaiting()
    {
        while (m_answering < MaxAnswering && !m_waiting.isEmpty()) {
            if (const QPointer<QWebEngineUrlRequestJob> job = m_waiting.dequeue())
                start(job);
        }
        if (m_waiting.isEmpty())
            m_refusing = false;
    }

    void answer(QWebEngineUrlRequestJob *job)
    {
        const QUrl url = job->requestUrl();
        if (job->requestMethod() != "GET") {
            qCInfo(lcPage, "Refused a request to change %s", qPrintable(url.toDisplayString()));
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QString file = m_folder.servedFile(url);
        if (file.isEmpty()) {
            qCInfo(lcPage, "Refused a request outside the page folder: %s",
                   qPrintable(m_folder.fileAddress(url).toDisplayString()));
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        auto device = std::make_unique<QFile>(file);
        if (!QFileInfo(file).isFile() || !device->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QByteArray type = m_types.mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().toUtf8();
        if (device->size() > ReadWholeBytes) {
            device->setParent(job);
            job->reply(type, device.release());
            return;
        }
        auto *contents = new QBuffer(job);
        contents->setData(device->readAll());
        contents->open(QIODevice::ReadOnly);
        job->reply(type, contents);
    }

    const PageFolder m_folder;
    const std::function<void()> m_answered;
    const QMimeDatabase m_types;
    int m_answering = 0;
    QQueue<QPointer<QWebEngineUrlRequestJob>> m_waiting;
    bool m_refusing = false;
};

// What a page's scripts may start or keep, set before any script of a frame runs, in the frames the
// pages load, for good: the pages have no use for any of it.
// - No worker: what a shared worker, and from Qt 6.11 on any worker, loads and fetches never reaches
//   the guard. (A blank frame a page makes is reached before this: a worker of its reads no more than
//   the page folder's files, through their reader.)
// - No storage: the engine keeps what a page stores (IndexedDB, the Cache API, Web SQL) in the
//   program's own process for as long as it runs, and makes folders on disk for some of it.
// - Blobs small: their bytes, too, live in the program's own process while any page holds them, and
//   a page may make them as large as it likes (measured: 1 GB made the program's process 2.2 GB).
//   A page's blobs together may hold BlobBudgetMb; past that, the page is told its quota is spent.
// - Copying is the user's: a page's script cannot copy or cut (execCommand), so that it never
//   replaces what the user has copied. (The page's own copy handlers are stopped in its own world;
//   see userCopiesScript.)
// A script run as each document of the pages' frames is made, before any of theirs.
QWebEngineScript documentScript(const QString &name, QWebEngineScript::ScriptWorldId world, const QString &source)
{
    QWebEngineScript script;
    script.setName(name);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(source);
    return script;
}

QWebEngineScript pageLimitsScript()
{
    return documentScript(QStringLiteral("quelvaro-page-limits"), QWebEngineScript::MainWorld,
                          QStringLiteral(R"((() => {
  const define = Object.defineProperty, describe = Object.getOwnPropertyDescriptor;
  const construct = Reflect.construct, apply = Reflect.apply, from = Array.from, asText = String;
  const limited = new WeakSet(), has = WeakSet.prototype.has, add = WeakSet.prototype.add;
  // (A blank frame reached through its element before the engine runs this in it is reached twice.)
  const fixed = (target, name, value) => {
    try { define(target, name, {value, writable: false, configurable: false}); } catch (e) {}
  };

  const limit = g => {
    if (!g || apply(has, limited, [g]))
      return;
    apply(add, limited, [g]);
    for (const name of ['Worker', 'SharedWorker', 'indexedDB', 'caches', 'openDatabase'])
      fixed(g, name, undefined);

    const RealBlob = g.Blob, RealFile = g.File, isView = g.ArrayBuffer.isView, Buffer = g.ArrayBuffer;
    const Quota = g.DOMException;
    let left = %1 * 1024 * 1024;
    const bounded = {construct(target, args, newTarget) {
      let size = 0;
      const parts = args.length && args[0] !== undefined ? from(args[0], part => {
        if (part instanceof RealBlob) { size += part.size; return part; }
        if (part instanceof Buffer || isView(part)) { size += part.byteLength; return part; }
        const text = asText(part);
        size += text.length * 3;
        return text;
      }) : [];
      if (size > left)
        throw new Quota('The page has used its room for blobs', 'QuotaExceededError');
      left -= size;
      return construct(target, [parts, ...from(args).slice(1)], newTarget);
    }};
    // Neither is reached past its bound: not as a prototype's constructor, nor as File's parent.
    const blob = new Proxy(RealBlob, bounded);
    const file = new Proxy(RealFile, {construct: bounded.construct, getPrototypeOf: () => blob});
    fixed(g, 'Blob', blob);
    fixed(g, 'File', file);
    fixed(RealBlob.prototype, 'constructor', blob);
    fixed(RealFile.prototype, 'constructor', file);

    const execute = g.Document.prototype.execCommand, lower = String.prototype.toLowerCase;
    fixed(g.Document.prototype, 'execCommand', function(command, ...rest) {
      const name = apply(lower, asText(command), []);
      return name === 'copy' || name === 'cut' ? false : apply(execute, this, [command, ...rest]);
    });

    // A blank frame a page makes has none of this of its own: it gets it as the page reaches it.
    for (const Element of [g.HTMLIFrameElement, g.HTMLFrameElement, g.HTMLObjectElement]) {
      for (const [name, windowOf] of [['contentWindow', w => w], ['contentDocument', d => d && d.defaultView]]) {
        const getter = describe(Element.prototype, name)?.get;
        if (getter) try {
          define(Element.prototype, name, {configurable: false, enumerable: true, get() {
            const reached = apply(getter, this, []);
            try { limit(windowOf(reached)); } catch (e) {}
            return reached;
          }});
        } catch (e) {}
      }
    }
  };
  limit(self);
})();)")
                              .arg(RecipePage::BlobBudgetMb));
}

// What the user copies from a page (Ctrl+C, the context menu's Copy) is what the user selected: the
// page's own copy and cut handlers, which could put anything in its place, never hear of it. In the
// program's own world, which the page's scripts neither see nor change, first of all listeners.
QWebEngineScript userCopiesScript()
{
    return documentScript(
        QStringLiteral("quelvaro-user-copies"), QWebEngineScript::ApplicationWorld,
        QStringLiteral(
            "for (const type of ['copy', 'cut']) addEventListener(type, e => e.stopImmediatePropagation(), true);"));
}

} // namespace

QList<QByteArray> RecipePage::engineSwitches()
{
    return {
        // Scripts' memory is kept small and collected as the reader goes: otherwise a page process grows
        // by tens of megabytes over a few thousand pages. Qt 6.8's script engine puts off its first full
        // collection until the scripts hold far more than these pages ever do (measured: some 340 MB
        // over 2,000 held-key pages); from 8 MB on, its limits follow what the pages really keep, and a
        // page that needs more still gets it, up to a ceiling far above any page's few megabytes, where
        // a runaway script ends its page's process instead of taking the machine's memory.
        QByteArray("--js-flags=\"--optimize-for-size --initial-old-space-size=8 --max-old-space-size=")
            + QByteArray::number(ScriptMemoryCeilingMb) + " --expose-gc-as=" + Collector + '"',
        // No name leads to any host, and an address is a name here too: what reaches the engine's
        // network side without a request the guard sees (a preconnection, WebRTC's relays over TCP)
        // finds nothing to connect to.
        "--host-resolver-rules=\"MAP * ~NOTFOUND\"",
        // WebRTC sends no UDP of its own (no STUN, no host candidates) and relays only through a proxy,
        // of which there is none.
        "--force-webrtc-ip-handling-policy=disable_non_proxied_udp",
        // No shared workers at all, below what a page's script can reach (see pageLimitsScript).
        "--disable-blink-features=SharedWorker",
    };
}

void RecipePage::registerPageScheme()
{
    // Addresses with a host, as the web's: relative links resolve within it, and all pages are of one
    // origin, so that a page sees into its own frames. Not a local scheme: a page address is not let
    // at files by their own address. Trustworthy, as a file was: what is served never left the
    // machine, and the pages keep what the engine gives a secure page (and asks its owner for).
    QWebEngineUrlScheme scheme(PageFolder::Scheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QWebEngineProfile *RecipePage::createProfile(const PageFolder &folder, QObject *parent, ProfileEvents events)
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
    profile->setUrlRequestInterceptor(new PageRequestGuard(folder, std::move(events.requestFlood), profile));
    profile->installUrlSchemeHandler(PageFolder::Scheme,
                                     new PageFileReader(folder, std::move(events.fileAnswered), profile));
    profile->scripts()->insert(pageLimitsScript());
    profile->scripts()->insert(userCopiesScript());
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, [](QWebEngineDownloadRequest *download) {
        qCInfo(lcPage, "Refused a download of %s", qPrintable(download->url().toDisplayString()));
        download->cancel();
        // The profile keeps what it has made until it ends, a refused request too (measured on Qt 6.4
        // and 6.11).
        download->deleteLater();
    });
    return profile;
}

RecipePage::RecipePage(QWebEngineProfile *profile, const PageFolder &folder, QWebEngineView *view)
    : QWebEnginePage(profile, view)
    , m_folder(folder)
{
    // The engine's pickers for a page's controls open as dialogs of the view (the colour picker, with
    // no way for the page's owner to answer it): see eventFilter.
    view->installEventFilter(this);
    m_consoleClock.start();
    QWebEngineSettings *pageSettings = settings();
    // A local page reaches no remote address by itself.
    pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    pageSettings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    pageSettings->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
    refuseRequests();
    trimContextMenu();
    collectWhenIdle();
}

void RecipePage::collectWhenIdle()
{
    // Every page left behind stays in its process's memory until the next collection, which the
    // script engine times by its own measure: at a held key's pace that is some ten megabytes later.
    // Once the reader rests on a page, what the pages before it left is collected at once, as the
    // engine does when memory runs short: Qt 6.11's keeps some 8 MB of freed script memory after a
    // plain collection, for good, where this one gives it back (it takes the page's process 10 to
    // 30 ms where the plain one took 4 to 10, at rest). Qt 6.4's engine knows only the plain one,
    // which gives the memory back there.
    m_idle.setSingleShot(true);
    m_idle.setInterval(IdleMs);
    connect(this, &QWebEnginePage::loadStarted, &m_idle, &QTimer::stop);
    connect(this, &QWebEnginePage::loadFinished, &m_idle, qOverload<>(&QTimer::start));
    connect(&m_idle, &QTimer::timeout, this, [this] {
        runJavaScript(
            QStringLiteral("typeof %1 === 'function' && %1({type: 'major', execution: 'sync', flavor: 'last-resort'})")
                .arg(QLatin1String(Collector)),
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
        // Qt 6.11 keeps the answer for the page's frame even when it is told to ask every time, and
        // would refuse the frame's next request unseen: it is forgotten, so that each is noted.
        permission.reset();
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

bool RecipePage::eventFilter(QObject *watched, QEvent *event)
{
    // A dialog of the view's is polished just before it shows: it never reaches the screen, and is
    // turned down as soon as the engine has handed it over. (A <select>'s list and the context menu
    // are pop-ups of the page's own, not dialogs.)
    if (event->type() == QEvent::ChildPolished) {
        // (Polished, the child is whole: the cast is sound, unlike for a child just added.)
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (auto *dialog = qobject_cast<QDialog *>(child)) { // clazy:exclude=child-event-qobject-cast
            qCInfo(lcPage, "Refused a window of the view's own (%s) to %s", dialog->metaObject()->className(),
                   qPrintable(m_folder.fileAddress(url()).toDisplayString()));
            // Nor does it hold up the window meanwhile.
            dialog->setWindowModality(Qt::NonModal);
            dialog->setAttribute(Qt::WA_DontShowOnScreen);
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    }
    return QWebEnginePage::eventFilter(watched, event);
}

bool RecipePage::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    // A link, a refresh, a script's change of address, in the page or in one of its frames: the view
    // stays on its page rather than show the engine's display of a refused request. (Nothing is loaded
    // or stopped from here: the engine is in the middle of its own navigation.)
    if (reachOf(m_folder, url) == Reach::Allowed)
        return true;
    qCInfo(lcPage, "Refused a navigation to %s", qPrintable(m_folder.fileAddress(url).toDisplayString()));
    return false;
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
    if (!lcPageConsole().isInfoEnabled() || !m_console.admit(m_consoleClock.elapsed()))
        return;
    if (const int leftOut = m_console.takeLeftOut())
        qCInfo(lcPageConsole, "page console: %d messages left out", leftOut);
    static constexpr const char *Levels[] = {"info", "warning", "error"};
    qCInfo(lcPageConsole, "page console (%s) %ls:%d: %ls", Levels[qBound(0, int(level), 2)],
           qUtf16Printable(PageConsole::printable(m_folder.fileAddress(QUrl(sourceID)).toDisplayString())), lineNumber,
           qUtf16Printable(PageConsole::printable(message)));
}

QStringList RecipePage::chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                                    const QStringList &acceptedMimeTypes)
{
    if (!m_silent)
        return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
    return {};
}

} // namespace viewer
