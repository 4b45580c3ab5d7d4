// The page view against a real web engine: what it loads, and what hostile pages cannot make it do.
#include "guitestmain.h"
#include "platform/process.h"
#include "viewer/webbrowser.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>

using namespace Qt::StringLiterals;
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
    {"garbage.html", "<title>x</title><script>window.junk = [];"
                     "for (let i = 0; i < 1000000; ++i) junk.push({n: i, s: 'k' + i});"
                     "document.title = 'made';</script>"},
    {"script-error.html", "<title>x</title><script>undefinedFunction();</script><script>"
                          "document.title = 'went on';</script>"},
};

// The page's refusals, as its log tells them.
QStringList refusals;
QtMessageHandler testHandler = nullptr;

void noteRefusals(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "quelvaro.page") == 0 && message.startsWith(u"Refused"))
        refusals.append(message);
    testHandler(type, context, message);
}

int refusalsOf(const QString &kind)
{
    return int(
        std::count_if(refusals.cbegin(), refusals.cend(), [&](const QString &line) { return line.startsWith(kind); }));
}

// What a process holds in memory of its own, in megabytes.
double privateMegabytes(qint64 pid)
{
    QFile rollup(u"/proc/%1/smaps_rollup"_s.arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    double kilobytes = 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Private_"))
            kilobytes += line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    }
    return kilobytes / 1024;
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
    void downloadsAreCancelled();
    void contextMenuOffersNoWindowOrFile();
    void missingPageShowsTheErrorPage();
    void killedRenderProcessIsRecovered();
    void pagesLeftBehindAreCollected();
    void heldKeyPagesDoNotPileUp();

private:
    bool loadAndWait(const QString &file);
    bool waitForTitle(const QString &title);
    QString evaluate(const QString &script);
    // What the page process's scripts hold, as the script engine counts it.
    double scriptMegabytes() { return evaluate(u"performance.memory.usedJSHeapSize"_s).toDouble() / (1024 * 1024); }
    QString path(const QString &file) const { return m_dir.filePath(file); }
    // The engine's own view, the one showing now.
    QWebEngineView *view() const { return m_browser->findChild<QWebEngineView *>(); }
    void clickPage(Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    // Loads the page and waits for the title its script gives it.
    void expectTitleAfterLoading(const QString &page, const QString &title);
    void expectRefusedWindow(const QString &page, const QString &title);

    QTemporaryDir m_dir;
    QWidget *m_window = nullptr;
    WebBrowser *m_browser = nullptr;
};

void tst_WebBrowser::initTestCase()
{
    // The script engine's own count of its memory, exact rather than rounded (the engine starts with the
    // first view, and reads its switches then).
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--enable-precise-memory-info");
    QLoggingCategory::setFilterRules(u"quelvaro.page.info=true"_s);
    testHandler = qInstallMessageHandler(noteRefusals);
    QVERIFY(m_dir.isValid());
    for (const Fixture &page : Pages) {
        QFile file(path(QString::fromLatin1(page.file)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(page.html);
    }
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QVERIFY(dot.save(path(u"dot.png"_s)));
}

void tst_WebBrowser::init()
{
    m_window = new QWidget;
    m_window->resize(636, 430);
    m_browser = new WebBrowser(m_window);
    m_browser->setGeometry(0, 0, 636, 430);
    m_browser->setSilent(true);
    refusals.clear();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_WebBrowser::cleanup()
{
    delete m_window;
}

bool tst_WebBrowser::loadAndWait(const QString &file)
{
    const QUrl expected = QUrl::fromLocalFile(path(file));
    QSignalSpy finished(m_browser, &WebBrowser::loadFinished);
    m_browser->Navigate(path(file));
    // Loads fold into one another; the one asked for is the one that counts.
    return QTest::qWaitFor(
        [&] {
            for (const QList<QVariant> &load : std::as_const(finished)) {
                if (load.at(0).toUrl() == expected)
                    return true;
            }
            return false;
        },
        10000);
}

QString tst_WebBrowser::evaluate(const QString &script)
{
    QString result;
    bool done = false;
    view()->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value.toString();
        done = true;
    });
    [[maybe_unused]] const bool answered = QTest::qWaitFor([&] { return done; }, 5000);
    return result;
}

bool tst_WebBrowser::waitForTitle(const QString &title)
{
    return QTest::qWaitFor([&] { return evaluate(u"document.title"_s) == title; }, 5000);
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
    QTRY_VERIFY(m_browser->hasEngine());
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
    QVERIFY(QDir(m_dir.path()).mkpath(folder));
    QVERIFY(QFile::copy(path(u"plain.html"_s), path(folder + u"/page.html")));
    QVERIFY(loadAndWait(folder + u"/page.html"));
    QVERIFY(waitForTitle(u"plain"_s));
}

void tst_WebBrowser::pageUsesItsOwnStyleSheetAndImages()
{
    QVERIFY(loadAndWait(u"styled.html"_s));
    QTRY_COMPARE(evaluate(u"getComputedStyle(document.body).backgroundColor"_s), u"rgb(1, 2, 3)"_s);
    QTRY_COMPARE(evaluate(u"String(document.getElementById('dot').naturalWidth)"_s), u"4"_s);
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
        QTRY_COMPARE(refusalsOf(u"Refused file:"_s), time);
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
    QTRY_COMPARE(refusalsOf(u"Refused a new window"_s), 1);
    QVERIFY2(waitForTitle(title), qPrintable(evaluate(u"document.title"_s)));
    QTest::qWait(300);
    // The view stays on its page and nothing appears.
    QCOMPARE(view()->url(), QUrl::fromLocalFile(path(page)));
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
    QTest::qWait(500);
    QCOMPARE(visibleTopLevels(), 1);
    QCOMPARE(evaluate(u"document.title"_s), u"file"_s);
    QVERIFY(loadAndWait(u"plain.html"_s));
}

void tst_WebBrowser::downloadsAreCancelled()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QStringList before = QDir(downloads).entryList(QDir::Files);
    QVERIFY(loadAndWait(u"download.html"_s));
    clickPage();
    QTest::qWait(1000);
    QCOMPARE(QDir(downloads).entryList(QDir::Files), before);
    QCOMPARE(visibleTopLevels(), 1);
    QVERIFY(loadAndWait(u"plain.html"_s));
}

void tst_WebBrowser::contextMenuOffersNoWindowOrFile()
{
    QVERIFY(loadAndWait(u"link.html"_s));
    clickPage(Qt::RightButton);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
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
    QTRY_VERIFY_WITH_TIMEOUT(scriptMegabytes() < 10, 2500);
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
    QTest::qWait(1000);
    const double settled = privateMegabytes(renderer);
    for (int i = 0; i < 400; ++i) {
        m_browser->Navigate(path(i % 2 ? u"plain.html"_s : u"other.html"_s));
        QTest::qWait(25);
    }
    QVERIFY(loadAndWait(u"plain.html"_s));
    QTest::qWait(1000);
    QCOMPARE(view()->page()->renderProcessPid(), renderer);
    const double held = privateMegabytes(renderer);
    QVERIFY2(held < settled + 20, qPrintable(u"%1 MB after 400 pages, %2 MB before"_s.arg(held).arg(settled)));
}

QUELVARO_GUI_TEST_MAIN(tst_WebBrowser)

#include "tst_webbrowser.moc"
