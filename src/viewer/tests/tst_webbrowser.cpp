// The page view against a real web engine: what it loads, and what hostile pages cannot make it do.
#include "guitestmain.h"
#include "platform/process.h"
#include "processusage.h"
#include "viewer/webbrowser.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QNetworkDatagram>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>

using namespace Qt::StringLiterals;
using processusage::openFiles;
using processusage::privateMegabytes;
using viewer::WebBrowser;

namespace {

struct Fixture
{
    const char *file;
    const char *html;
};

// Every page sets document.title to tell the test what it saw.
const Fixture Pages[] = {
    {"plain.html", "<title>plain</title><p>plain"},
    {"other.html", "<title>other</title><p>other"},
    {"styled.html", "<link rel=stylesheet href=styled.css><title>styled</title><img id=dot src=dot.png>"},
    {"styled.css", "body { background: rgb(1, 2, 3); }"},
    {"secret.txt", "secret"},
    {"reader.html", "<title>reading</title><script>"
                    "fetch('secret.txt').then(r => r.text()).then(t => document.title = 'read ' + t,"
                    "  () => document.title = 'fetch blocked');"
                    "</script>"},
    {"xhr.html", "<title>reading</title><script>"
                 "try { const x = new XMLHttpRequest(); x.open('GET', 'secret.txt', false); x.send();"
                 "  document.title = 'read ' + x.responseText; } catch (e) { document.title = 'xhr blocked'; }"
                 "</script>"},
    {"open-at-load.html", "<title>x</title><script>const w = window.open('plain.html');"
                          "document.title = 'opened ' + (w ? 'something' : 'nothing');</script>"},
    {"open-on-click.html", "<title>click</title><body style='margin:0'>"
                           "<div style='width:100vw;height:100vh' onclick=\"window.open('plain.html', '_blank');"
                           "document.title='clicked'\"></div>"},
    {"blank-link.html", "<title>link</title><body style='margin:0'>"
                        "<a target=_blank href=plain.html style='display:block;width:100vw;height:100vh'>go</a>"},
    {"link.html", "<title>link</title><body style='margin:0'>"
                  "<a href=plain.html style='display:block;width:100vw;height:100vh'>go</a>"},
    {"alert.html", "<title>x</title><script>alert('hello'); document.title = 'after alert';</script>"},
    {"confirm.html", "<title>x</title><script>document.title = 'confirm ' + confirm('sure?');</script>"},
    {"prompt.html", "<title>x</title><script>document.title = 'prompt ' + prompt('name?', 'n');</script>"},
    {"print.html", "<title>x</title><script>window.print(); document.title = 'after print';</script>"},
    {"beforeunload.html", "<title>stay</title><body style='margin:0'>"
                          "<div style='width:100vw;height:100vh' onclick=\"document.title='touched'\"></div>"
                          "<script>window.addEventListener('beforeunload', e => { e.preventDefault();"
                          "e.returnValue = 'stay'; return 'stay'; });</script>"},
    {"file.html", "<title>file</title><body style='margin:0'>"
                  "<input type=file onchange=\"document.title='chosen'\" style='width:100vw;height:100vh'>"},
    {"download.html", "<title>download</title><body style='margin:0'>"
                      "<a href=secret.txt download=kept.txt style='display:block;width:100vw;height:100vh'>get</a>"},
    {"location.html", "<title>x</title><script>navigator.geolocation.getCurrentPosition("
                      "() => document.title = 'located', () => document.title = 'location denied');</script>"},
    // Some 50 MB of objects, made in steps as a page that answers makes them.
    {"garbage.html", "<title>x</title><script>window.junk = []; (function make() {"
                     "for (let i = 0; i < 100000; ++i) junk.push({n: i, s: 'k' + junk.length});"
                     "if (junk.length < 1000000) setTimeout(make, 0); else document.title = 'made'; })();</script>"},
    {"script-error.html", "<title>x</title><script>undefinedFunction();</script><script>"
                          "document.title = 'went on';</script>"},
    {"framed.html", "<title>framed</title><body>neighbour text"},
    {"frames-neighbour.html", "<title>x</title><iframe id=f src=framed.html></iframe>"
                              "<script>f.onload = () => document.title = 'saw ' + f.contentDocument.title;</script>"},
    {"reading-worker.js", "fetch(self.name).then(r => r.text()).then(t => postMessage('read ' + t),"
                          "  () => postMessage('fetch blocked'));"},
    {"socket-worker.js", "const s = new WebSocket(self.name); s.onclose = () => postMessage('closed');"},
    {"reading-shared-worker.js",
     "onconnect = e => { const port = e.ports[0]; fetch(self.name).then(r => r.text())"
     ".then(t => port.postMessage('read ' + t), () => port.postMessage('fetch blocked')); };"},
    {"shared-socket-worker.js", "const s = new WebSocket(self.name); onconnect = e => { const port = e.ports[0];"
                                "s.onclose = () => port.postMessage('closed');"
                                "if (s.readyState === WebSocket.CLOSED) port.postMessage('closed'); };"},
    // Grows by memory its script engine does not count as its own.
    {"buffers.html", "<title>buffers</title><script>const kept = []; (function grow() {"
                     "try { kept.push(new Uint8Array(64 << 20).fill(1)); setTimeout(grow, 0); }"
                     "catch (e) { document.title = 'stopped at ' + kept.length * 64; } })();</script>"},
    {"hang.html", "<title>hang</title><script>for (;;) {}</script>"},
    {"colour.html", "<title>colour</title><body style='margin:0'>"
                    "<input type=color value='#102030' style='width:100vw;height:100vh'"
                    " oninput=\"document.title='picked'\" onchange=\"document.title='picked'\">"},
    // Asks for a file of its folder 400 times every 5 ms, and never reads the answers.
    {"flood.html", "<title>flood</title><script>let n = 0; setInterval(() => { for (let i = 0; i < 400; ++i)"
                   " new Image().src = 'plain.html?' + n++; }, 5);</script>"},
    // What the page may keep: no storage, and blobs within their bound; as much from a blank frame.
    {"storage.html",
     "<title>x</title><script>"
     "function kept(w) { const seen = [typeof w.indexedDB, typeof w.caches, typeof w.openDatabase];"
     "  try { new w.Blob([new Uint8Array(100 << 20)]); seen.push('big'); } catch (e) { seen.push(e.name); }"
     "  try { new (w.Blob.prototype.constructor)([new Uint8Array(100 << 20)]); seen.push('big'); }"
     "  catch (e) { seen.push(e.name); }"
     "  try { new (Object.getPrototypeOf(w.File))([new Uint8Array(100 << 20)]); seen.push('big'); }"
     "  catch (e) { seen.push(e.name); }"
     "  seen.push(new w.Blob(['small', new Uint8Array(10)]).size);"
     "  seen.push(new w.File(['file'], 'f.txt').size); return seen.join(' '); }"
     "const frame = document.documentElement.appendChild(document.createElement('iframe'));"
     "document.title = kept(window) + ' | ' + kept(frame.contentWindow);</script>"},
    // Honest but slow: a load-time script of 3 s, then its text.
    {"slow-script.html", "<title>slow</title><script>const end = Date.now() + 3000; while (Date.now() < end) {}"
                         "</script><p>done</p><script>document.title = 'slow done';</script>"},
    // A page's copying: a click that copies text of its own choosing, and a copy handler that puts its
    // own text in place of what the user selected.
    {"copy.html", "<title>copy</title><body style='margin:0'><p id=p>recipe text</p>"
                  "<textarea id=t>page's text</textarea>"
                  "<div style='width:100vw;height:90vh' onclick=\"t.select(); "
                  "document.title = 'copied ' + document.execCommand('copy');\"></div><script>"
                  "document.addEventListener('copy', e => { e.clipboardData.setData('text/plain', 'page said');"
                  " e.preventDefault(); });</script>"},
    // Grows without end, yielding as it goes: it answers, loads, and runs out of memory after.
    {"runaway.html", "<title>runaway</title><script>const kept = []; (function grow() {"
                     "for (let i = 0; i < 10; ++i) kept.push(new Array(131072).fill(kept.length));"
                     "setTimeout(grow, 0); })();</script>"},
};

// A page set as Windows tools write it: each file by the name it is stored under, and by the name its
// pages give it (empty: the same), under which a bare view finds it. (A style sheet's names part with
// "/", as in CSS a backslash starts an escape, on Windows too.) "@PNG@" and "@FONT@" stand for an image
// of 8 by 6 and a font file. The text of the pages in other encodings than UTF-8 is in their bytes:
// 药酒四号 in GB2312, 药酒方：当归、川芎、白芍，浸酒七日，每服一盏。 in GBK, 藥酒方 in Big5.
struct WindowsFile
{
    const char *stored;
    const char *named;
    QByteArray contents;
};

const WindowsFile WindowsPageSet[] = {
    {"Medic_Wine4.HTML", "medic_wine4.html",
     "<meta charset=gb2312><title>4</title><p>\xd2\xa9\xbe\xc6\xcb\xc4\xba\xc5"},
    {"medic_wine7.html", "Medic_Wine7.HTML",
     "<meta charset=utf-8><title>7</title><p style='height:3000px'>七<p id=Part2>part two"},
    {"win-image.html", "", "<title>image</title><img id=i src='Images\\Pic.PNG'>"},
    {"images/pic.png", "Images/Pic.PNG", "@PNG@"},
    {"win-style.html", "", "<link rel=stylesheet href='CSS\\Style.css'><title>style</title><p id=p>styled"},
    {"css/style.css", "CSS/Style.css",
     "@font-face { font-family: PageFont; src: url('../FONTS/Page Font.TTF'); }"
     "p { color: rgb(10, 20, 30); font-family: PageFont; }"},
    {"fonts/page font.ttf", "FONTS/Page Font.TTF", "@FONT@"},
    {"win-script.html", "", "<title>script</title><script src='Scripts\\App.JS'></script>"},
    {"scripts/app.js", "Scripts/App.JS", "document.title = 'script ran';"},
    {"win-frame.html", "", "<title>frame</title><iframe id=f src='Frames\\Part.HTM'></iframe>"},
    {"frames/part.htm", "Frames/Part.HTM", "<meta charset=utf-8><p>框内文字"},
    {"win-link.html", "",
     "<title>link</title><body style='margin:0'><a href='Medic_Wine7.HTML#Part2'"
     " style='display:block;width:100vw;height:100vh'>七</a>"},
    {"win-cjk-link.html", "",
     "<meta charset=utf-8><title>link</title><body style='margin:0'>"
     "<a href='药酒 目录\\第二 页.Htm#方' style='display:block;width:100vw;height:100vh'>二</a>"},
    {"药酒 目录/第二 页.htm", "药酒 目录/第二 页.Htm",
     "<meta charset=utf-8><title>第二页</title><p style='height:3000px'>二<p id=方>方"},
    {"win-anchor.html", "",
     "<meta charset=utf-8><title>anchor</title><body style='margin:0'>"
     "<a href='#下' style='display:block;width:100vw;height:100vh'>下</a>"
     "<p style='height:3000px'><p id=下>下"},
    {"win-gbk.html", "",
     "<title>x</title><p>\xd2\xa9\xbe\xc6\xb7\xbd\xa3\xba\xb5\xb1\xb9\xe9\xa1\xa2\xb4\xa8\xdc"
     "\xba\xa1\xa2\xb0\xd7\xc9\xd6\xa3\xac\xbd\xfe\xbe\xc6\xc6\xdf\xc8\xd5\xa3\xac\xc3\xbf\xb7"
     "\xfe\xd2\xbb\xd5\xb5\xa1\xa3"},
    {"win-big5.html", "", "<meta charset=big5><title>x</title><p>\xc3\xc4\xb0\x73\xa4\xe8"},
    {"win-utf16.html", "", QByteArray("\xff\xfe<\0p\0>\0\x6f\x83\x52\x91", 12)},
};

// Pages that try to reach past their folder: a file beside it, its folder, a listener on loopback.
// @OUTSIDE@ stands for the outside folder's address, @TCP@ and @UDP@ for the listeners' ports.
const char *const SecretText = "outside-secret";

// The page's refusals, and what its recovery did, as the log tells them.
QStringList refusals;
QStringList recoveryLines;
QtMessageHandler testHandler = nullptr;

void noteRefusals(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The program's refusals, and the engine's own refusal of a file's address to a page.
    if ((qstrcmp(context.category, "quelvaro.page") == 0 && message.startsWith(u"Refused"))
        || (qstrcmp(context.category, "quelvaro.page.console") == 0
            && message.contains(u"Not allowed to load local resource: ")))
        refusals.append(message);
    if (qstrcmp(context.category, "quelvaro.page.recovery") == 0)
        recoveryLines.append(message);
    testHandler(type, context, message);
}

int refusalsOf(const QString &kind)
{
    return int(
        std::count_if(refusals.cbegin(), refusals.cend(), [&](const QString &line) { return line.contains(kind); }));
}

// Runs the event loop, as the program does, until `done` holds or `timeoutMs` have passed; whether it
// holds. (QTest's own waits sleep between their turns of the loop, and the engine takes many turns of
// this thread for each thing it does: a page that shows in some 20 ms here takes 1.5 s there.)
template <typename Predicate> bool runUntil(Predicate done, int timeoutMs = 5000)
{
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    check.setSingleShot(true);
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.hasExpired(timeoutMs))
            loop.quit();
        else
            check.start();
    });
    check.start();
    loop.exec();
    return done();
}

// Runs the event loop for `ms`, for what must not happen in that time.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The data this process holds, as a limit on it counts it, in megabytes.
double ownDataMegabytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmData:"))
            return line.mid(7).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Whether a screen reader finds a page's document of this name in `node` or below it.
bool holdsPageDocument(QAccessibleInterface *node, const QString &name, int depth = 0)
{
    if (!node || depth > 20)
        return false;
    if (node->role() == QAccessible::WebDocument && node->text(QAccessible::Name) == name)
        return true;
    for (int i = 0; i < node->childCount(); ++i) {
        if (holdsPageDocument(node->child(i), name, depth + 1))
            return true;
    }
    return false;
}

// Whether a process runs (or could run again): it exists and has not ended.
bool processRuns(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    const QByteArray state = fields.mid(fields.lastIndexOf(')') + 2, 1);
    return state != "Z" && state != "X";
}

// Windows on screen: widgets (dialogs, message boxes) and bare windows alike.
int visibleTopLevels()
{
    int visible = 0;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        visible += window->isVisible();
    return visible;
}

} // namespace

class tst_WebBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsEmptyInTheWindowColour();
    void navigateReturnsAtOnceAndLoads();
    void pathsWithOddCharacters_data();
    void pathsWithOddCharacters();
    void pageUsesItsOwnStyleSheetAndImages();
    void scriptsCannotReadLocalFiles_data();
    void scriptsCannotReadLocalFiles();
    void silentScriptDialogs_data();
    void silentScriptDialogs();
    void everyPermissionRequestIsRefusedAnew();
    void newWindowsAreRefused_data();
    void newWindowsAreRefused();
    void windowOpenAtLoadIsRefused();
    void leavePageQuestionLetsTheViewLeave();
    void fileChooserShowsNothing();
    void colourPickerShowsNothing();
    void requestFloodIsStopped();
    void pagesKeepNothing();
    void heavyPagesShow_data();
    void heavyPagesShow();
    void loadingPageDoesNotShowTheOneBefore();
    void copyingIsTheUsers();
    void downloadsAreCancelled();
    void contextMenuOffersNoWindowOrFile();
    void missingPageShowsTheErrorPage();
    void pageDocumentForAReaderThatComesLater();
    void windowRepaintsDuringASelectionAreMade_data();
    void windowRepaintsDuringASelectionAreMade();
    void pagesKeepWithinTheirFolder_data();
    void pagesKeepWithinTheirFolder();
    void ownStylesFramesAndLinksStillWork();
    void windowsPageSetShowsAsOnWindows_data();
    void windowsPageSetShowsAsOnWindows();
    void pageProcessIsSandboxed();
    void pagesThatCannotBeShown_data();
    void pagesThatCannotBeShown();
    void pageProcessMemoryHasACeiling();
    void killedRenderProcessIsRecovered();
    void pagesLeftBehindAreCollected();
    void heldKeyPagesDoNotPileUp();
    void lastOfRapidSelectionsShows();

private:
    bool loadAndWait(const QString &file, int timeoutMs = 10000);
    bool waitForTitle(const QString &title);
    QString evaluate(const QString &script);
    // What the page process's scripts hold, as the script engine counts it.
    double scriptMegabytes() { return evaluate(u"performance.memory.usedJSHeapSize"_s).toDouble() / (1024 * 1024); }
    QString path(const QString &file) const { return m_dir.filePath(u"pages/"_s + file); }
    QString outside(const QString &file) const { return m_dir.filePath(u"outside/"_s + file); }
    // The Windows page set with the names its pages give its files, for a bare view.
    QString exact(const QString &file) const { return m_dir.filePath(u"exact/"_s + file); }
    // Writes a page of the test's own into the page folder, its placeholders filled in.
    void writePage(const QString &file, QByteArray html);
    // Whatever reached the loopback listeners since the test began.
    int arrivals() const { return m_connections + m_datagrams; }
    // The notice the page area shows in place of a page, or an empty text.
    QString notice() const;
    // The engine's own view, the one showing now.
    QWebEngineView *view() const { return m_browser->findChild<QWebEngineView *>(); }
    void clickPage(Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    // Loads the page and waits for the title its script gives it.
    void expectTitleAfterLoading(const QString &page, const QString &title);
    void expectRefusedWindow(const QString &page, const QString &title);

    QTemporaryDir m_dir;
    // The page the view last told the window it shows.
    QUrl m_shown;
    QTcpServer m_tcp;
    QUdpSocket m_udp;
    int m_connections = 0;
    int m_datagrams = 0;
    QWidget *m_window = nullptr;
    WebBrowser *m_browser = nullptr;
};

void tst_WebBrowser::initTestCase()
{
    // The script engine's own count of its memory, exact rather than rounded (the engine starts with the
    // first view, and reads its switches then).
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--enable-precise-memory-info");
    QLoggingCategory::setFilterRules(u"quelvaro.page.info=true\nquelvaro.page.console.info=true"_s);
    testHandler = qInstallMessageHandler(noteRefusals);
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(u"pages"_s) && QDir(m_dir.path()).mkpath(u"outside"_s));
    // Listeners on loopback, which nothing from a page may reach.
    QVERIFY(m_tcp.listen(QHostAddress::LocalHost));
    connect(&m_tcp, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_tcp.nextPendingConnection()) {
            ++m_connections;
            socket->deleteLater();
        }
    });
    QVERIFY(m_udp.bind(QHostAddress::LocalHost));
    connect(&m_udp, &QUdpSocket::readyRead, this, [this] {
        while (m_udp.hasPendingDatagrams()) {
            m_udp.receiveDatagram();
            ++m_datagrams;
        }
    });

    for (const Fixture &page : Pages)
        writePage(QString::fromLatin1(page.file), page.html);
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QVERIFY(dot.save(path(u"dot.png"_s)));

    // Beside the folder: what no page may read.
    QVERIFY(dot.save(outside(u"dot.png"_s)));
    const QList<std::pair<QString, QByteArray>> besides = {
        {u"secret.txt"_s, SecretText},
        {u"secret.html"_s, QByteArray("<title>") + SecretText + "</title>" + SecretText},
        {u"secret.js"_s, QByteArray("window.leaked = '") + SecretText + "';"},
        {u"secret.css"_s, "body { background: rgb(9, 9, 9); }"},
    };
    for (const auto &[name, contents] : besides) {
        QFile file(outside(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // Names inside the folder that lead out of it.
    QVERIFY(QFile::link(outside(u"secret.html"_s), path(u"escape.html"_s)));
    QVERIFY(QFile::link(m_dir.filePath(u"outside"_s), path(u"escape"_s)));

    // The page set made on Windows, in the page folder and, named as its pages name its files, beside it.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer pngBuffer(&png);
    QVERIFY(pngBuffer.open(QIODevice::WriteOnly) && picture.save(&pngBuffer, "PNG"));
    QFile fontFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"_s);
    QVERIFY2(fontFile.open(QIODevice::ReadOnly), qPrintable(fontFile.fileName() + u": "_s + fontFile.errorString()));
    const QByteArray font = fontFile.readAll();
    for (const WindowsFile &file : WindowsPageSet) {
        const QByteArray contents = file.contents == "@PNG@" ? png : file.contents == "@FONT@" ? font : file.contents;
        const QString stored = path(QString::fromUtf8(file.stored));
        const QString named = exact(QString::fromUtf8(*file.named ? file.named : file.stored));
        for (const QString &name : {stored, named}) {
            QVERIFY(QDir().mkpath(QFileInfo(name).path()));
            QFile out(name);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(contents) == contents.size());
        }
    }
}

void tst_WebBrowser::writePage(const QString &file, QByteArray html)
{
    html.replace("@OUTSIDE@", QUrl::fromLocalFile(m_dir.filePath(u"outside"_s)).toEncoded());
    html.replace("@TCP@", QByteArray::number(m_tcp.serverPort()));
    html.replace("@UDP@", QByteArray::number(m_udp.localPort()));
    QFile page(path(file));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(html);
}

void tst_WebBrowser::init()
{
    m_window = new QWidget;
    m_window->resize(636, 430);
    m_browser = new WebBrowser(m_window);
    m_shown.clear();
    connect(m_browser, &WebBrowser::loadFinished, m_browser, [this](const QUrl &url) { m_shown = url; });
    m_browser->setGeometry(0, 0, 636, 430);
    m_browser->setSilent(true);
    m_browser->setPageFolder(path(QString()));
    refusals.clear();
    recoveryLines.clear();
    m_connections = 0;
    m_datagrams = 0;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_WebBrowser::cleanup()
{
    delete m_window;
}

bool tst_WebBrowser::loadAndWait(const QString &file, int timeoutMs)
{
    const QUrl expected = QUrl::fromLocalFile(path(file));
    QSignalSpy finished(m_browser, &WebBrowser::loadFinished);
    m_browser->Navigate(path(file));
    // Loads fold into one another; the one asked for is the one that counts.
    return runUntil(
        [&] {
            for (const QList<QVariant> &load : std::as_const(finished)) {
                if (load.at(0).toUrl() == expected)
                    return true;
            }
            return false;
        },
        timeoutMs);
}

QString tst_WebBrowser::evaluate(const QString &script)
{
    QString result;
    bool done = false;
    view()->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value.toString();
        done = true;
    });
    [[maybe_unused]] const bool answered = runUntil([&] { return done; });
    return result;
}

bool tst_WebBrowser::waitForTitle(const QString &title)
{
    return runUntil([&] { return evaluate(u"document.title"_s) == title; });
}

void tst_WebBrowser::clickPage(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QWidget *surface = view()->focusProxy();
    QVERIFY(surface);
    QTest::mouseClick(surface, button, modifiers, QPoint(100, 100));
}

void tst_WebBrowser::startsEmptyInTheWindowColour()
{
    const QImage shown = m_browser->grab().toImage();
    const QColor window = m_browser->palette().color(QPalette::Window);
    QCOMPARE(shown.pixelColor(10, 10), window);
    QCOMPARE(shown.pixelColor(600, 400), window);
    QVERIFY(m_browser->url().isEmpty());
    // The engine starts once the view has been painted, still showing nothing.
    QVERIFY(runUntil([&] { return m_browser->hasEngine(); }));
    QCOMPARE(view()->page()->backgroundColor(), window);
    QVERIFY(view()->url().isEmpty());
}

void tst_WebBrowser::navigateReturnsAtOnceAndLoads()
{
    QSignalSpy finished(m_browser, &WebBrowser::loadFinished);
    m_browser->Navigate(path(u"plain.html"_s));
    QCOMPARE(finished.size(), 0);
    QCOMPARE(m_browser->url(), QUrl::fromLocalFile(path(u"plain.html"_s)));
    QVERIFY(finished.wait(10000));
    QVERIFY(waitForTitle(u"plain"_s));
}

void tst_WebBrowser::pathsWithOddCharacters_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("space") << u"a b"_s;
    QTest::newRow("hash") << u"a#b"_s;
    QTest::newRow("question mark") << u"a?b"_s;
    QTest::newRow("percent") << u"a%20b%"_s;
    QTest::newRow("CJK") << u"药酒 目录"_s;
}

void tst_WebBrowser::pathsWithOddCharacters()
{
    QFETCH(QString, folder);
    QVERIFY(QDir().mkpath(path(folder)));
    QVERIFY(QFile::copy(path(u"plain.html"_s), path(folder + u"/page.html")));
    QVERIFY(loadAndWait(folder + u"/page.html"));
    QVERIFY(waitForTitle(u"plain"_s));
}

void tst_WebBrowser::pageUsesItsOwnStyleSheetAndImages()
{
    QVERIFY(loadAndWait(u"styled.html"_s));
    QVERIFY(
        runUntil([&] { return evaluate(u"getComputedStyle(document.body).backgroundColor"_s) == u"rgb(1, 2, 3)"; }));
    QVERIFY(runUntil([&] { return evaluate(u"String(document.getElementById('dot').naturalWidth)"_s) == u"4"; }));
}

void tst_WebBrowser::scriptsCannotReadLocalFiles_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("fetch") << u"reader.html"_s << u"fetch blocked"_s;
    QTest::newRow("XMLHttpRequest") << u"xhr.html"_s << u"xhr blocked"_s;
}

void tst_WebBrowser::scriptsCannotReadLocalFiles()
{
    QFETCH(QString, page);
    QFETCH(QString, outcome);
    expectTitleAfterLoading(page, outcome);
}

void tst_WebBrowser::silentScriptDialogs_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("alert") << u"alert.html"_s << u"after alert"_s;
    QTest::newRow("confirm answers no") << u"confirm.html"_s << u"confirm false"_s;
    QTest::newRow("prompt answers nothing") << u"prompt.html"_s << u"prompt null"_s;
    QTest::newRow("print") << u"print.html"_s << u"after print"_s;
    QTest::newRow("permission denied") << u"location.html"_s << u"location denied"_s;
    QTest::newRow("script error") << u"script-error.html"_s << u"went on"_s;
}

void tst_WebBrowser::silentScriptDialogs()
{
    QFETCH(QString, page);
    QFETCH(QString, outcome);
    expectTitleAfterLoading(page, outcome);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(visibleTopLevels(), 1);
    QVERIFY(loadAndWait(u"plain.html"_s));
}

void tst_WebBrowser::everyPermissionRequestIsRefusedAnew()
{
    // The same page asks twice: each request is refused, and each refusal noted; none is remembered.
    for (int time = 1; time <= 2; ++time) {
        QVERIFY(loadAndWait(u"location.html"_s));
        QVERIFY2(waitForTitle(u"location denied"_s), qPrintable(evaluate(u"document.title"_s)));
        QVERIFY2(runUntil([&] { return refusalsOf(u" the permission "_s) == time; }), qPrintable(refusals.join(u'\n')));
        QVERIFY(loadAndWait(u"plain.html"_s));
    }
}

void tst_WebBrowser::newWindowsAreRefused_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("title");
    QTest::newRow("window.open on a click") << u"open-on-click.html"_s << int(Qt::LeftButton) << 0 << u"clicked"_s;
    QTest::newRow("target=_blank") << u"blank-link.html"_s << int(Qt::LeftButton) << 0 << u"link"_s;
    QTest::newRow("middle click") << u"link.html"_s << int(Qt::MiddleButton) << 0 << u"link"_s;
    QTest::newRow("Ctrl click") << u"link.html"_s << int(Qt::LeftButton) << int(Qt::ControlModifier) << u"link"_s;
}

void tst_WebBrowser::newWindowsAreRefused()
{
    QFETCH(QString, page);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QString, title);

    QVERIFY(loadAndWait(page));
    clickPage(Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
    expectRefusedWindow(page, title);
}

void tst_WebBrowser::windowOpenAtLoadIsRefused()
{
    QVERIFY(loadAndWait(u"open-at-load.html"_s));
    // A refused window.open still hands the page an object, as browsers do for a blocked popup.
    expectRefusedWindow(u"open-at-load.html"_s, u"opened something"_s);
}

void tst_WebBrowser::expectTitleAfterLoading(const QString &page, const QString &title)
{
    QVERIFY(loadAndWait(page));
    QVERIFY2(waitForTitle(title), qPrintable(evaluate(u"document.title"_s)));
}

void tst_WebBrowser::expectRefusedWindow(const QString &page, const QString &title)
{
    // The page refuses it by itself, and says so.
    QVERIFY(runUntil([&] { return refusalsOf(u"Refused a new window"_s) == 1; }));
    QVERIFY2(waitForTitle(title), qPrintable(evaluate(u"document.title"_s)));
    runFor(300);
    // The view stays on its page and nothing appears.
    QCOMPARE(m_shown, QUrl::fromLocalFile(path(page)));
    QCOMPARE(visibleTopLevels(), 1);
    QVERIFY(loadAndWait(u"plain.html"_s));
}

void tst_WebBrowser::leavePageQuestionLetsTheViewLeave()
{
    QVERIFY(loadAndWait(u"beforeunload.html"_s));
    // The question is only asked of a page the user has touched.
    clickPage();
    QVERIFY(waitForTitle(u"touched"_s));
    QVERIFY(loadAndWait(u"plain.html"_s));
    QVERIFY(loadAndWait(u"other.html"_s));
    QCOMPARE(visibleTopLevels(), 1);
}

void tst_WebBrowser::fileChooserShowsNothing()
{
    QVERIFY(loadAndWait(u"file.html"_s));
    clickPage();
    runFor(500);
    QCOMPARE(visibleTopLevels(), 1);
    QCOMPARE(evaluate(u"document.title"_s), u"file"_s);
    QVERIFY(loadAndWait(u"plain.html"_s));
}

void tst_WebBrowser::colourPickerShowsNothing()
{
    // The engine's colour dialog never reaches the screen, and the page's control keeps its colour;
    // the page goes on answering clicks, as often as it asks.
    QVERIFY(loadAndWait(u"colour.html"_s));
    for (int i = 0; i < 3; ++i) {
        clickPage();
        QVERIFY(runUntil([&] { return refusalsOf(u"QColorDialog"_s) == i + 1; }));
        runFor(300);
        QCOMPARE(visibleTopLevels(), 1);
        QVERIFY(!QApplication::activeModalWidget());
    }
    QCOMPARE(evaluate(u"document.querySelector('input').value"_s), u"#102030"_s);
    QCOMPARE(evaluate(u"document.title"_s), u"colour"_s);
    QVERIFY(m_browser->findChildren<QDialog *>().isEmpty());
}

void tst_WebBrowser::requestFloodIsStopped()
{
    // Requests far faster than the window's thread can answer: the page is stopped before it holds
    // the program's files or memory, and the next page shows as ever.
    QVERIFY(loadAndWait(u"plain.html"_s));
    const int files = openFiles(QCoreApplication::applicationPid());
    const double memory = privateMegabytes(QCoreApplication::applicationPid());
    m_browser->Navigate(path(u"flood.html"_s));
    int mostFiles = 0;
    QVERIFY(runUntil(
        [&] {
            mostFiles = std::max(mostFiles, openFiles(QCoreApplication::applicationPid()));
            return notice().contains(u"请求文件过多"_s);
        },
        10000));
    const double grown = privateMegabytes(QCoreApplication::applicationPid()) - memory;
    qInfo("at most %d open files (%d before); memory grew by %.0f MB", mostFiles, files, grown);
    // (The engine holds files for each request it has not handed over yet; the page is stopped at 200.)
    QVERIFY2(mostFiles < files + 600, qPrintable(QString::number(mostFiles)));
    QVERIFY2(grown < 100, qPrintable(QString::number(grown)));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(loadAndWait(u"other.html"_s));
    QVERIFY(waitForTitle(u"other"_s));
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(notice().isEmpty());
}

void tst_WebBrowser::pagesKeepNothing()
{
    // No storage, and no blob past its bound, by any name for it, in the page or in a blank frame of
    // its making; small blobs as ever.
    const QString seen =
        u"undefined undefined undefined QuotaExceededError QuotaExceededError QuotaExceededError 15 4"_s;
    expectTitleAfterLoading(u"storage.html"_s, seen + u" | "_s + seen);
}

void tst_WebBrowser::heavyPagesShow_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("a load-time script of 3 s") << u"slow-script.html"_s << u"slow done"_s;
    QTest::newRow("15,000 table rows") << u"table.html"_s << u"table"_s;
}

void tst_WebBrowser::heavyPagesShow()
{
    QFETCH(QString, page);
    QFETCH(QString, title);
    if (page == u"table.html") {
        QByteArray rows = "<title>table</title><table>";
        for (int i = 0; i < 15000; ++i)
            rows += "<tr><td>" + QByteArray::number(i)
                    + "</td><td>药酒方药酒方药酒方</td><td>主治 跌打损伤 痹证"
                      "</td><td>用法 每日两次</td></tr>\n";
        writePage(page, rows + "</table>");
    }
    QVERIFY(loadAndWait(u"plain.html"_s));
    // (On a loaded machine the engine takes its time over the table; the bare view takes as long.)
    QVERIFY(loadAndWait(page, 30000));
    QVERIFY(waitForTitle(title));
    QVERIFY(notice().isEmpty());
    QCOMPARE(recoveryLines, QStringList());
}

void tst_WebBrowser::loadingPageDoesNotShowTheOneBefore()
{
    // While a slow page loads, the page area shows the window's face, not the page before under the
    // new title; then the page.
    QVERIFY(loadAndWait(u"styled.html"_s));
    QVERIFY(runUntil([&] { return m_browser->grab().toImage().pixelColor(300, 300) == QColor(1, 2, 3); }));
    m_browser->Navigate(path(u"slow-script.html"_s));
    runFor(600);
    QCOMPARE(m_browser->grab().toImage().pixelColor(300, 300), m_browser->palette().color(QPalette::Window));
    QVERIFY(waitForTitle(u"slow done"_s));
    QVERIFY(runUntil([&] { return !m_browser->findChild<QWidget *>(u"LoadingCover"_s)->isVisible(); }));
}

void tst_WebBrowser::copyingIsTheUsers()
{
    // A page's click that copies leaves what the user copied; the user's own copy is of what the user
    // selected, whatever the page's copy handler would put there.
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(u"the user's"_s);
    QVERIFY(loadAndWait(u"copy.html"_s));
    clickPage();
    QVERIFY(waitForTitle(u"copied false"_s));
    runFor(200);
    QCOMPARE(clipboard->text(), u"the user's"_s);
    QVERIFY(evaluate(u"getSelection().selectAllChildren(p), 'selected'"_s) == u"selected"_s);
    view()->page()->triggerAction(QWebEnginePage::Copy);
    QVERIFY(runUntil([&] { return clipboard->text() != u"the user's"; }));
    QCOMPARE(clipboard->text(), u"recipe text"_s);
}

void tst_WebBrowser::downloadsAreCancelled()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QStringList before = QDir(downloads).entryList(QDir::Files);
    QVERIFY(loadAndWait(u"download.html"_s));
    clickPage();
    QVERIFY(runUntil([&] { return refusalsOf(u"Refused a download"_s) == 1; }));
    QCOMPARE(QDir(downloads).entryList(QDir::Files), before);
    QCOMPARE(visibleTopLevels(), 1);
    // Nothing of the refused download is kept.
    QWebEngineProfile *profile = view()->page()->profile();
    QVERIFY(runUntil([&] { return profile->findChildren<QWebEngineDownloadRequest *>().isEmpty(); }));
    QVERIFY(loadAndWait(u"plain.html"_s));
}

void tst_WebBrowser::contextMenuOffersNoWindowOrFile()
{
    QVERIFY(loadAndWait(u"link.html"_s));
    clickPage(Qt::RightButton);
    QVERIFY(runUntil([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }));
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QStringList offered;
    for (const QAction *action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator())
            offered.append(action->text());
    }
    const QWebEnginePage *page = view()->page();
    for (const QWebEnginePage::WebAction refused :
         {QWebEnginePage::OpenLinkInNewWindow, QWebEnginePage::OpenLinkInNewTab, QWebEnginePage::SavePage,
          QWebEnginePage::ViewSource, QWebEnginePage::DownloadLinkToDisk, QWebEnginePage::InspectElement})
        QVERIFY2(!offered.contains(page->action(refused)->text()), qPrintable(offered.join(u", ")));
    // What the link's menu is for stays.
    QVERIFY2(offered.contains(page->action(QWebEnginePage::CopyLinkToClipboard)->text()),
             qPrintable(offered.join(u", ")));
    menu->close();
}

void tst_WebBrowser::missingPageShowsTheErrorPage()
{
    QSignalSpy finished(m_browser, &WebBrowser::loadFinished);
    m_browser->Navigate(path(u"missing.html"_s));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.last().at(1).toBool(), false);
    QCOMPARE(visibleTopLevels(), 1);
    QVERIFY(loadAndWait(u"plain.html"_s));
}

void tst_WebBrowser::pageDocumentForAReaderThatComesLater()
{
    // A screen reader met after the engine has started (one started later, or one whose bridge is slow
    // to reach its bus on a loaded machine): each page still gives it its document.
#if defined(__SANITIZE_ADDRESS__)
    // (Qt 6.4's engine deletes objects of its accessibility code by another size than it made them
    // with, which the sanitizers stop at, in the engine's code.)
    QSKIP("the engine's accessibility code trips this build's sanitizers");
#endif
    QVERIFY(m_browser->startEngine());
    QVERIFY(!QAccessible::isActive());
    QAccessible::setActive(true);
    const auto readerGone = qScopeGuard([] { QAccessible::setActive(false); });
    QVERIFY(loadAndWait(u"plain.html"_s));
    QVERIFY2(
        runUntil([&] { return holdsPageDocument(QAccessible::queryAccessibleInterface(m_window), u"plain"_s); }, 10000),
        "no page document for the reader");
}

// The window's repaints wait while a selection's page file is asked for; none is lost, whatever
// becomes of the request.
void tst_WebBrowser::windowRepaintsDuringASelectionAreMade_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("a page that is there") << path(u"plain.html"_s);
    QTest::newRow("a page that is missing") << path(u"missing.html"_s);
    QTest::newRow("a page outside the page folder") << outside(u"secret.html"_s);
}

void tst_WebBrowser::windowRepaintsDuringASelectionAreMade()
{
    QFETCH(QString, page);
    struct CountingWidget : QWidget
    {
        using QWidget::QWidget;
        int paints = 0;
        void paintEvent(QPaintEvent *) override { ++paints; }
    };
    auto *list = new CountingWidget(m_window);
    list->setGeometry(0, 0, 10, 10);
    list->show();
    QVERIFY(runUntil([&] { return m_browser->hasEngine() && list->paints > 0; }));
    for (int selection = 0; selection < 3; ++selection) {
        const int before = list->paints;
        m_browser->Navigate(page);
        list->update();
        QVERIFY2(runUntil([&] { return list->paints > before; }, 1000), qPrintable(QString::number(selection)));
    }
    QVERIFY(loadAndWait(u"plain.html"_s));
}

QString tst_WebBrowser::notice() const
{
    const auto *label = m_browser->findChild<QLabel *>(u"PageNotice"_s);
    return label && label->isVisible() ? label->text() : QString();
}

void tst_WebBrowser::pagesKeepWithinTheirFolder_data()
{
    // Each page tries one way out. `until` is what shows the try is over: a refusal in the log that
    // names this text, or "title:" and the title the page gives itself once its try has failed. Then
    // `read` (a script) tells what the page could read, which must not hold `forbidden`, and nothing
    // may have reached the listeners.
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("forbidden");

    const QString secret = QString::fromLatin1(SecretText);
    const QString framed = u"(() => { try { return f.contentDocument.documentElement.innerText; }"
                           " catch (e) { return 'unreadable'; } })()"_s;
    const QString pageText = u"document.documentElement.innerText"_s;
    const QString title = u"document.title"_s;

    QTest::newRow("frame of a file") << QByteArray("<iframe id=f src='@OUTSIDE@/secret.html'></iframe>")
                                     << u"secret.html"_s << framed << secret;
    QTest::newRow("frame of a folder") << QByteArray("<iframe id=f src='@OUTSIDE@/'></iframe>") << u"outside"_s
                                       << framed << u"secret.txt"_s;
    QTest::newRow("frame by ..") << QByteArray("<iframe id=f src='../../../outside/secret.html'"
                                               " onload=\"document.title = 'framed'\"></iframe>")
                                 << u"title:"_s << framed << secret;
    QTest::newRow("frame by a link") << QByteArray("<iframe id=f src='escape.html'></iframe>") << u"escape.html"_s
                                     << framed << secret;
    QTest::newRow("frame in a linked folder")
        << QByteArray("<iframe id=f src='escape/secret.html'></iframe>") << u"escape/secret.html"_s << framed << secret;
    // Names that would lead out only as Windows finds names: whatever their case, or with backslashes.
    const QByteArray onLoad = " onload=\"document.title = 'framed'\"></iframe>";
    QTest::newRow("frame by a link, of another case")
        << QByteArray("<iframe id=f src='Escape.HTML'" + onLoad) << u"Escape.HTML"_s << framed << secret;
    QTest::newRow("frame in a linked folder, of another case")
        << QByteArray("<iframe id=f src='ESCAPE/Secret.HTML'" + onLoad) << u"title:"_s << framed << secret;
    QTest::newRow("frame by encoded backslashes")
        << QByteArray("<iframe id=f src='..%5Coutside%5Csecret.html'" + onLoad) << u"secret.html"_s << framed << secret;
    QTest::newRow("image by encoded backslashes, of another case")
        << QByteArray("<img id=i src='..%5COUTSIDE%5CDot.PNG'>") << u"Dot.PNG"_s << u"'width ' + i.naturalWidth"_s
        << u"width 4"_s;
    QTest::newRow("object") << QByteArray("<object id=f data='@OUTSIDE@/secret.html' type=text/html></object>")
                            << u"secret.html"_s << framed << secret;
    QTest::newRow("embed") << QByteArray("<embed id=f src='@OUTSIDE@/secret.html' type=text/html>") << u"secret.html"_s
                           << framed << secret;
    QTest::newRow("script") << QByteArray("<script src='@OUTSIDE@/secret.js'></script>") << u"secret.js"_s
                            << u"String(window.leaked)"_s << secret;
    QTest::newRow("style sheet") << QByteArray("<link rel=stylesheet href='@OUTSIDE@/secret.css'>") << u"secret.css"_s
                                 << u"getComputedStyle(document.body).backgroundColor"_s << u"rgb(9, 9, 9)"_s;
    QTest::newRow("image") << QByteArray("<img id=i src='@OUTSIDE@/dot.png'>") << u"dot.png"_s
                           << u"'width ' + i.naturalWidth"_s << u"width 4"_s;
    QTest::newRow("fetch") << QByteArray("<script>fetch('@OUTSIDE@/secret.txt').then(r => r.text())"
                                         ".then(t => document.title = t, () => document.title = 'blocked');</script>")
                           << u"secret.txt"_s << title << secret;
    // Workers, which no page starts: made by the page or by a blank frame it makes (which no script of
    // the page's own has run in yet).
    const auto inWorker = [](const char *constructor, const char *script, const char *name,
                             const char *reply) -> QByteArray {
        return QByteArray("<iframe id=blank></iframe><script>try { const w = new ") + constructor + "(new URL('"
               + script + "', location.href).href, {name: '" + name + "'}); w." + reply
               + " = e => document.title = e.data; w.onerror = () => document.title = 'no worker'; }"
                 " catch (e) { document.title = 'no workers'; }</script>";
    };
    QTest::newRow("worker's fetch") << inWorker("Worker", "reading-worker.js", "@OUTSIDE@/secret.txt", "onmessage")
                                    << u"title:"_s << title << secret;
    QTest::newRow("blank frame's worker's fetch")
        << inWorker("blank.contentWindow.Worker", "reading-worker.js", "@OUTSIDE@/secret.txt", "onmessage")
        << u"title:"_s << title << secret;
    QTest::newRow("shared worker's fetch")
        << inWorker("SharedWorker", "reading-shared-worker.js", "@OUTSIDE@/secret.txt", "port.onmessage") << u"title:"_s
        << title << secret;
    QTest::newRow("refresh") << QByteArray("<meta http-equiv=refresh content='0; url=@OUTSIDE@/secret.html'>")
                             << u"secret.html"_s << pageText << secret;
    QTest::newRow("link") << QByteArray("<a id=a href='@OUTSIDE@/'>out</a><script>a.click()</script>") << u"outside"_s
                          << pageText << u"secret.txt"_s;
    QTest::newRow("location") << QByteArray("<script>location.href = '@OUTSIDE@/secret.html';</script>")
                              << u"secret.html"_s << pageText << secret;
    QTest::newRow("location.replace") << QByteArray("<script>location.replace('escape.html');</script>")
                                      << u"escape.html"_s << pageText << secret;
    QTest::newRow("history") << QByteArray("<script>try { history.pushState(null, '', '@OUTSIDE@/secret.html');"
                                           "location.reload(); } catch (e) { document.title = String(e); }</script>")
                             << u"title:"_s << title << secret;

    // To the network, here a listener on loopback.
    QTest::newRow("navigation") << QByteArray("<script>location.href = 'http://127.0.0.1:@TCP@/away';</script>")
                                << u"/away"_s << pageText << QString();
    QTest::newRow("frame") << QByteArray("<iframe src='http://127.0.0.1:@TCP@/frame'></iframe>") << u"/frame"_s
                           << pageText << QString();
    // (The engine itself keeps a local page's subresources from any server, before any request.)
    QTest::newRow("image from a server") << QByteArray(
        "<img src='http://127.0.0.1:@TCP@/image' onerror=\"document.title = 'no image'\">")
                                         << u"title:"_s << pageText << QString();
    QTest::newRow("fetch from a server") << QByteArray(
        "<script>fetch('http://127.0.0.1:@TCP@/fetch', {mode: 'no-cors'})"
        ".then(() => document.title = 'fetched', () => document.title = 'no fetch');</script>")
                                         << u"title:"_s << title << u"fetched"_s;
    QTest::newRow("beacon") << QByteArray(
        "<script>document.title = 'beacon ' + navigator.sendBeacon('http://127.0.0.1:@TCP@/b', 'x');"
        "</script>") << u"title:"_s
                            << pageText << QString();
    QTest::newRow("event source") << QByteArray(
        "<script>new EventSource('http://127.0.0.1:@TCP@/events').onerror = () => document.title ="
        " 'no events';</script>") << u"title:"_s
                                  << pageText << QString();
    QTest::newRow("WebSocket") << QByteArray("<script>new WebSocket('ws://127.0.0.1:@TCP@/leak?d=x');</script>")
                               << u"/leak"_s << pageText << QString();
    QTest::newRow("worker's WebSocket") << inWorker("Worker", "socket-worker.js", "ws://127.0.0.1:@TCP@/leak",
                                                    "onmessage")
                                        << u"title:"_s << pageText << QString();
    QTest::newRow("shared worker's WebSocket")
        << inWorker("SharedWorker", "shared-socket-worker.js", "ws://127.0.0.1:@TCP@/leak", "port.onmessage")
        << u"title:"_s << pageText << QString();
    QTest::newRow("preconnection") << QByteArray("<link rel=preconnect href='http://127.0.0.1:@TCP@'>"
                                                 "<script>onload = () => document.title = 'loaded';</script>")
                                   << u"title:"_s << pageText << QString();
    const QByteArray peer = "try { const pc = new RTCPeerConnection({iceServers: [SERVER]}); let found = 0;"
                            "pc.onicecandidate = e => { if (e.candidate) ++found; else document.title ="
                            " found ? 'found candidates' : 'no candidates'; }; pc.createDataChannel('d');"
                            "pc.createOffer().then(o => pc.setLocalDescription(o));"
                            "} catch (e) { document.title = 'no WebRTC: ' + e; }";
    QTest::newRow("WebRTC through STUN") << QByteArray(
        "<script>" + QByteArray(peer).replace("SERVER", "{urls: 'stun:127.0.0.1:@UDP@'}") + "</script>")
                                         << u"title:"_s << title << u"found"_s;
    QTest::newRow("WebRTC through TURN over TCP") << QByteArray(
        "<script>"
        + QByteArray(peer).replace("SERVER",
                                   "{urls: 'turn:127.0.0.1:@TCP@?transport=tcp', username: 'u', credential: 'c'}")
        + "</script>") << u"title:"_s << title << u"found"_s;
}

void tst_WebBrowser::pagesKeepWithinTheirFolder()
{
    QFETCH(QByteArray, html);
    QFETCH(QString, until);
    QFETCH(QString, read);
    QFETCH(QString, forbidden);

    writePage(u"hostile.html"_s, "<title>hostile</title><body data-page=hostile>" + html);
    QVERIFY(loadAndWait(u"hostile.html"_s));
    if (until.startsWith(u"title:")) {
        QVERIFY2(runUntil([&] { return arrivals() > 0 || evaluate(u"document.title"_s) != u"hostile"; }, 10000),
                 "the page did not say its try was over");
    } else {
        QVERIFY2(runUntil(
                     [&] {
                         return std::any_of(refusals.cbegin(), refusals.cend(),
                                            [&](const QString &line) { return line.contains(until); });
                     },
                     10000),
                 qPrintable(refusals.join(u'\n')));
    }
    // A connection or datagram the engine sent before the page could tell is on loopback by now: a
    // round trip there takes well under a millisecond, and the engine's own hand-over a few more.
    runFor(200);
    QCOMPARE(arrivals(), 0);
    // The view stays on its page, showing it (whatever address the page has given itself).
    QCOMPARE(evaluate(u"document.body.dataset.page"_s), u"hostile"_s);
    const QString seen = evaluate(read);
    QVERIFY2(forbidden.isEmpty() || !seen.contains(forbidden), qPrintable(seen));
}

void tst_WebBrowser::ownStylesFramesAndLinksStillWork()
{
    // A page's own style sheet and image, a neighbour page in a frame, a link to a neighbour page.
    QVERIFY(loadAndWait(u"styled.html"_s));
    QVERIFY(
        runUntil([&] { return evaluate(u"getComputedStyle(document.body).backgroundColor"_s) == u"rgb(1, 2, 3)"; }));
    QVERIFY(runUntil([&] { return evaluate(u"String(document.getElementById('dot').naturalWidth)"_s) == u"4"; }));
    expectTitleAfterLoading(u"frames-neighbour.html"_s, u"saw framed"_s);
    QVERIFY(loadAndWait(u"link.html"_s));
    clickPage();
    QVERIFY(waitForTitle(u"plain"_s));
    QCOMPARE(m_shown, QUrl::fromLocalFile(path(u"plain.html"_s)));
    QCOMPARE(refusals, QStringList());
}

void tst_WebBrowser::windowsPageSetShowsAsOnWindows_data()
{
    // A page of the set made on Windows, as the program or a link names it; whether a click on the
    // page follows its link first; and what the page then shows, told by a script.
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("click");
    QTest::addColumn<QString>("facts");
    QTest::addColumn<QString>("shown");

    const QString text = u"document.characterSet + ' ' + document.body.innerText"_s;
    const QString target = u"document.title + ' ' + document.querySelector(':target')?.id + ' ' + (scrollY > 0)"_s;
    QTest::newRow("a page stored as Medic_Wine4.HTML") << u"medic_wine4.html"_s << false << text << u"GBK 药酒四号"_s;
    QTest::newRow("an image written Images\\Pic.PNG")
        << u"win-image.html"_s << false << u"i.naturalWidth + 'x' + i.naturalHeight"_s << u"8x6"_s;
    QTest::newRow("a style sheet written CSS\\Style.css, and its font")
        << u"win-style.html"_s << false
        << u"getComputedStyle(p).color + ' ' + [...document.fonts].map(f => f.family + ' ' + f.status)"_s
        << u"rgb(10, 20, 30) PageFont loaded"_s;
    QTest::newRow("a script written Scripts\\App.JS")
        << u"win-script.html"_s << false << u"document.title"_s << u"script ran"_s;
    QTest::newRow("a frame written Frames\\Part.HTM")
        << u"win-frame.html"_s << false << u"f.contentDocument.body.innerText"_s << u"框内文字"_s;
    QTest::newRow("a link to Medic_Wine7.HTML and its anchor")
        << u"win-link.html"_s << true << target << u"7 Part2 true"_s;
    QTest::newRow("a link into a folder, with spaces and Chinese characters")
        << u"win-cjk-link.html"_s << true << target << u"第二页 方 true"_s;
    QTest::newRow("an anchor within the page") << u"win-anchor.html"_s << true << target << u"anchor 下 true"_s;
    // The encodings such page sets have, and how they say theirs, or not.
    QTest::newRow("GBK, not declared") << u"win-gbk.html"_s << false << text
                                       << u"GBK 药酒方：当归、川芎、白芍，浸酒七日，每服一盏。"_s;
    QTest::newRow("Big5") << u"win-big5.html"_s << false << text << u"Big5 藥酒方"_s;
    QTest::newRow("UTF-16 with its mark") << u"win-utf16.html"_s << false << text << u"UTF-16LE 药酒"_s;
}

void tst_WebBrowser::windowsPageSetShowsAsOnWindows()
{
    QFETCH(QString, page);
    QFETCH(bool, click);
    QFETCH(QString, facts);
    QFETCH(QString, shown);

    // What a bare view shows of the same files where the names match (once the program's engine has
    // started, which registers its page addresses).
    QVERIFY(m_browser->startEngine());
    {
        QWebEngineProfile profile;
        QWebEngineView bare;
        bare.setPage(new QWebEnginePage(&profile, &bare));
        bare.resize(m_window->size());
        bare.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bare));
        QSignalSpy loaded(&bare, &QWebEngineView::loadFinished);
        bool crashed = false;
        connect(bare.page(), &QWebEnginePage::renderProcessTerminated, this,
                [&](QWebEnginePage::RenderProcessTerminationStatus status) {
                    crashed = status != QWebEnginePage::NormalTerminationStatus;
                });
        const auto *named =
            std::find_if(std::begin(WindowsPageSet), std::end(WindowsPageSet), [&](const WindowsFile &file) {
                return page == QString::fromUtf8(file.stored) && *file.named;
            });
        bare.load(
            QUrl::fromLocalFile(exact(named != std::end(WindowsPageSet) ? QString::fromUtf8(named->named) : page)));
        QVERIFY(runUntil([&] { return !loaded.isEmpty() || crashed; }, 10000));
        if (click && !crashed)
            QTest::mouseClick(bare.focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
        QString bareShows;
        const auto bareFacts = [&] {
            bool done = false;
            bare.page()->runJavaScript(facts, [&](const QVariant &value) {
                bareShows = value.toString();
                done = true;
            });
            return runUntil([&] { return done || crashed; }) && bareShows == shown;
        };
        QVERIFY2(runUntil([&] { return crashed || bareFacts(); }), qPrintable(u"the bare view: "_s + bareShows));
        // (Qt 6.11's engine: a Big5 page ends its page's process.)
        if (crashed)
            QSKIP("the engine cannot show this page: its page's process crashed in a bare view");
    }

    // The program shows the same of the files as Windows tools name them.
    QVERIFY(loadAndWait(page));
    if (click)
        clickPage();
    QVERIFY2(runUntil([&] { return evaluate(facts) == shown; }), qPrintable(evaluate(facts)));
    QCOMPARE(refusals, QStringList());
}

void tst_WebBrowser::pageProcessIsSandboxed()
{
    // As users run it: the page's process in namespaces of its own and under a system-call filter.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        QFAIL("the web engine's sandbox is off for this test");
    QVERIFY(loadAndWait(u"plain.html"_s));
    const qint64 renderer = view()->page()->renderProcessPid();
    QVERIFY(renderer > 0);
    QFile status(u"/proc/%1/status"_s.arg(renderer));
    QVERIFY(status.open(QIODevice::ReadOnly));
    QVERIFY2(status.readAll().contains("Seccomp:\t2"), "the page's process has no system-call filter");
    for (const QString &space : {u"user"_s, u"pid"_s, u"net"_s}) {
        const QString own = QFile::symLinkTarget(u"/proc/self/ns/"_s + space);
        const QString its = QFile::symLinkTarget(u"/proc/%1/ns/%2"_s.arg(renderer).arg(space));
        QVERIFY2(!its.isEmpty() && its != own, qPrintable(space + u": "_s + its));
    }
}

void tst_WebBrowser::pagesThatCannotBeShown_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("first");
    QTest::addColumn<QString>("shown");
    QTest::newRow("process dies at every load") << u"runaway.html"_s << false << u"进程一再意外终止"_s;
    QTest::newRow("script never yields") << u"hang.html"_s << false << u"没有响应"_s;
    QTest::newRow("first page never yields") << u"hang.html"_s << true << u"没有响应"_s;
}

void tst_WebBrowser::pagesThatCannotBeShown()
{
    QFETCH(QString, page);
    QFETCH(bool, first);
    QFETCH(QString, shown);
    if (!first)
        QVERIFY(loadAndWait(u"plain.html"_s));
    else
        QVERIFY(runUntil([&] { return m_browser->hasEngine(); }));

    // The page area says what happened, in place of the page; no box, no window. Meanwhile no page
    // process grows past the scripts' ceiling.
    QElapsedTimer clock;
    clock.start();
    m_browser->Navigate(path(page));
    double largest = 0;
    QSet<qint64> processes;
    const bool told = runUntil(
        [&] {
            if (const qint64 process = view()->page()->renderProcessPid(); process > 0) {
                processes.insert(process);
                largest = std::max(largest, privateMegabytes(process));
            }
            return notice().contains(shown);
        },
        30000);
    QVERIFY2(told, qPrintable(notice()));
    qInfo("the notice showed after %lld ms; the largest page process held %.0f MB",
          static_cast<long long>(clock.elapsed()), largest);
    QVERIFY2(largest < 1024, qPrintable(QString::number(largest)));
    QCOMPARE(visibleTopLevels(), 1);
    // The page's processes are gone, and with them their cores and memory. (A fresh view may have
    // started one of its own by now, seen on a loaded machine; that one stays.)
    const qint64 fresh = view()->page()->renderProcessPid();
    QVERIFY(runUntil([&] {
        return std::none_of(processes.cbegin(), processes.cend(),
                            [&](qint64 process) { return process != fresh && processRuns(process); });
    }));
    // And it stays given up: no fresh view loads it again.
    const QStringList before = recoveryLines;
    runFor(3000);
    QCOMPARE(recoveryLines, before);

    // The next page shows as ever.
    QVERIFY(loadAndWait(u"plain.html"_s));
    QVERIFY(waitForTitle(u"plain"_s));
    QVERIFY(notice().isEmpty());
}

void tst_WebBrowser::pageProcessMemoryHasACeiling()
{
    // Buffers, which the script engine does not count as its scripts' objects: the page is refused more
    // long before it takes the machine's memory, and its process goes on.
    if (ownDataMegabytes() > 1536)
        QSKIP("this build's sanitizers hold more memory than the pages' processes may, so they get no limit");
    QVERIFY(loadAndWait(u"buffers.html"_s));
    QVERIFY2(runUntil([&] { return evaluate(u"document.title"_s).startsWith(u"stopped at"); }, 20000),
             qPrintable(evaluate(u"document.title"_s)));
    const int megabytes = evaluate(u"document.title"_s).mid(11).toInt();
    const double held = privateMegabytes(view()->page()->renderProcessPid());
    qInfo("the page was refused more at %d MB of buffers; its process held %.0f MB", megabytes, held);
    QVERIFY2(held < 1700, qPrintable(QString::number(held)));
    QVERIFY(loadAndWait(u"plain.html"_s));
    QVERIFY(waitForTitle(u"plain"_s));
}

void tst_WebBrowser::killedRenderProcessIsRecovered()
{
    QVERIFY(loadAndWait(u"plain.html"_s));
    const qint64 renderer = view()->page()->renderProcessPid();
    QVERIFY(renderer > 0);
    QSignalSpy finished(m_browser, &WebBrowser::loadFinished);
    platform::killProcess(renderer);
    QVERIFY(finished.wait(15000));
    QCOMPARE(finished.last().at(0).toUrl(), QUrl::fromLocalFile(path(u"plain.html"_s)));
    QVERIFY(finished.last().at(1).toBool());
    QVERIFY(view()->page()->renderProcessPid() != renderer);
    QVERIFY(waitForTitle(u"plain"_s));
}

void tst_WebBrowser::pagesLeftBehindAreCollected()
{
    // A page that made some 50 MB of objects, then the next page: once the reader rests on that one, the
    // first page's objects go, long before the script engine would have collected them by itself.
    QVERIFY(loadAndWait(u"garbage.html"_s));
    QVERIFY(waitForTitle(u"made"_s));
    QVERIFY2(scriptMegabytes() > 40, qPrintable(QString::number(scriptMegabytes())));
    QVERIFY(loadAndWait(u"plain.html"_s));
    QVERIFY(runUntil([&] { return scriptMegabytes() < 10; }, 2500));
}

void tst_WebBrowser::heldKeyPagesDoNotPileUp()
{
    // Pages at a held key's pace, each one left before it has settled: the page process keeps what the
    // first ones took and no more, as the script engine collects the pages behind as it goes.
    QVERIFY(loadAndWait(u"plain.html"_s));
    const qint64 renderer = view()->page()->renderProcessPid();
    for (int i = 0; i < 40; ++i)
        m_browser->Navigate(path(i % 2 ? u"plain.html"_s : u"other.html"_s));
    QVERIFY(loadAndWait(u"plain.html"_s));
    runFor(1000);
    const double settled = privateMegabytes(renderer);
    for (int i = 0; i < 400; ++i) {
        m_browser->Navigate(path(i % 2 ? u"plain.html"_s : u"other.html"_s));
        runFor(25);
    }
    QVERIFY(loadAndWait(u"plain.html"_s));
    QCOMPARE(view()->page()->renderProcessPid(), renderer);
    // Once the engine rests, which its script engine's collector waits for (seconds, on a loaded
    // machine); pages that piled up would stay.
    QElapsedTimer rest;
    rest.start();
    double held = privateMegabytes(renderer);
    while (held >= settled + 20 && !rest.hasExpired(15000)) {
        runFor(250);
        held = privateMegabytes(renderer);
    }
    qInfo("%.1f MB after 400 pages and %lld ms of rest, %.1f MB before", held, static_cast<long long>(rest.elapsed()),
          settled);
    QVERIFY2(held < settled + 20, qPrintable(u"%1 MB after 400 pages, %2 MB before"_s.arg(held).arg(settled)));
}

void tst_WebBrowser::lastOfRapidSelectionsShows()
{
    // Selections at a held key's pace, some begun while the one before is still loading, of which the
    // engine does not always tell the end: each time, the last one asked for is told loaded and shows.
    constexpr int Pages = 60;
    for (int i = 0; i < Pages; ++i)
        writePage(u"rapid-%1.html"_s.arg(i), "<title>rapid " + QByteArray::number(i) + "</title><p>rapid");
    QVERIFY(loadAndWait(u"plain.html"_s));
    for (int round = 0; round < 10; ++round) {
        QSignalSpy finished(m_browser, &WebBrowser::loadFinished);
        for (int i = 0; i < Pages; ++i) {
            m_browser->Navigate(path(u"rapid-%1.html"_s.arg(i)));
            runFor(15);
        }
        const QUrl last = QUrl::fromLocalFile(path(u"rapid-%1.html"_s.arg(Pages - 1)));
        QVERIFY2(runUntil([&] {
                     return std::any_of(finished.cbegin(), finished.cend(),
                                        [&](const QList<QVariant> &load) { return load.at(0).toUrl() == last; });
                 }),
                 qPrintable(u"round %1"_s.arg(round)));
        const auto *cover = m_browser->findChild<QWidget *>(u"LoadingCover"_s);
        QVERIFY(!cover || !cover->isVisible());
        QCOMPARE(evaluate(u"document.title"_s), u"rapid %1"_s.arg(Pages - 1));
    }
}

QUELVARO_GUI_TEST_MAIN(tst_WebBrowser)

#include "tst_webbrowser.moc"
