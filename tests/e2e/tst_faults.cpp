// Bad pages and hostile conditions: each time nothing is lost, nothing pops up, and the program goes on.
#include "accessibility.h"
#include "designvalues.h"
#include "input.h"
#include "mainwindow.h"
#include "pageshown.h"
#include "processusage.h"
#include "program.h"
#include "programcopy.h"
#include "screen.h"
#include "tools.h"
#include "window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace desktop;

class tst_Faults : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void missingPage();
    void badPages_data();
    void badPages();
    void costlyPages_data();
    void costlyPages();
    void missingPageFolder();
    void pageProcessEndedOrStopped_data();
    void pageProcessEndedOrStopped();
    void missingWebEngine_data();
    void missingWebEngine();
    void userNamespacesDenied();
    void noCjkFont();

private:
    // Starts the copy, whose controls the test reads, and finds its list and page view.
    void start(ProgramCopy &copy, Program &program);
    int shownPage(int expected, std::chrono::milliseconds timeout = 10s);
    // With the page of title 5 bad: after it, the program goes on to page 6 within `nextWithin`.
    void goesOnPastPage5(ProgramCopy &copy, std::chrono::milliseconds settle, std::chrono::milliseconds nextWithin);

    std::unique_ptr<AccessibleControls> m_controls;
    MainWindow m_main;
};

void tst_Faults::start(ProgramCopy &copy, Program &program)
{
    QVERIFY(copy.isValid());
    m_controls = std::make_unique<AccessibleControls>(program);
    startAndFindControls(program, *m_controls, copy.executable(), &m_main);
}

void tst_Faults::cleanup()
{
    m_controls.reset();
}

int tst_Faults::shownPage(int expected, std::chrono::milliseconds timeout)
{
    return shownColourPage(m_main.pageView, expected, timeout);
}

void tst_Faults::goesOnPastPage5(ProgramCopy &copy, std::chrono::milliseconds settle,
                                 std::chrono::milliseconds nextWithin)
{
    Program program(withAccessibility());
    start(copy, program);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(click(m_main.titles.child(3)));
    QCOMPARE(shownPage(4), 4);
    QVERIFY(click(m_main.titles.child(4)));
    QTest::qWait(int(settle.count()));
    QVERIFY(!program.waitForExit(0ms).has_value());
    QCOMPARE(visibleWindows(program), 1);
    // Whatever page 5 shows, or the view says in its place, page 4 soon no longer shows under its title.
    QCOMPARE(shownPage(0, 3s), 0);
    const char *row = QTest::currentDataTag();
    keepScreenshot(screenshot().copy(frameGeometry(m_main.window)),
                   u"page-5-"_s + QString::fromLatin1(row ? row : QTest::currentTestFunction()));

    QElapsedTimer clock;
    clock.start();
    key(u"Down"_s);
    QCOMPARE(shownPage(6, nextWithin), 6);
    qInfo("next page shown after %lld ms", static_cast<long long>(clock.elapsed()));
    QCOMPARE(visibleWindows(program), 1);
    key(u"alt+F4"_s);
    QCOMPARE(program.waitForExit().value_or(-1), 0);
}

void tst_Faults::missingPage()
{
    ProgramCopy copy;
    copy.writeColourPages();
    QVERIFY(QFile::remove(copy.pagesFolder() + u"/medic_wine5.html"_s));
    goesOnPastPage5(copy, 500ms, 5000ms);
}

void tst_Faults::badPages_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("settle");
    QTest::addColumn<int>("nextWithinMs");

    QByteArray garbage(64 * 1024, '\0');
    for (char &byte : garbage)
        byte = char(QRandomGenerator::global()->bounded(256));
    QByteArray huge = "<!DOCTYPE html><title>huge</title><body>";
    const QByteArray paragraph = "<p>药酒方药酒方药酒方药酒方药酒方药酒方药酒方药酒方药酒方药酒方</p>\n";
    while (huge.size() < 20 * 1024 * 1024)
        huge += paragraph;

    QTest::newRow("binary garbage") << garbage << 1000 << 5000;
    QTest::newRow("20 MB page") << huge << 3000 << 10000;
    QTest::newRow("script that never ends")
        << QByteArray("<title>x</title><script>for (;;) {}</script>") << 1000 << 2000;
    QTest::newRow("redirect to an unreachable site")
        << QByteArray("<meta http-equiv=refresh content=\"0; url=http://203.0.113.7/\"><title>away</title>") << 1500
        << 5000;
    QTest::newRow("flood of windows and alerts")
        << QByteArray("<title>flood</title><script>setInterval(() => { window.open('medic_wine1.html');"
                      " alert('flood'); }, 0);</script>")
        << 2000 << 5000;
}

void tst_Faults::badPages()
{
    QFETCH(QByteArray, page);
    QFETCH(int, settle);
    QFETCH(int, nextWithinMs);

    ProgramCopy copy;
    copy.writeColourPages();
    copy.writePage(5, page);
    goesOnPastPage5(copy, std::chrono::milliseconds(settle), std::chrono::milliseconds(nextWithinMs));
}

namespace {

// What a page makes the program's own process spend, as the system sees it.
struct Spending
{
    int openFiles = 0;
    double megabytes = 0;
};

Spending spendingOf(qint64 pid)
{
    return {processusage::openFiles(pid), processusage::privateMegabytes(pid)};
}

// The page of one colour, with something of its own on top; the middle of the view stays in the
// page's colour unless what is on top fills it.
QByteArray colourPage(int number, const QByteArray &body)
{
    return "<!DOCTYPE html><meta charset=utf-8><title>x</title><body style='margin:0;background:"
           + ProgramCopy::colourOf(number).name().toLatin1() + "'>" + body;
}

QString clipboard()
{
    return ask(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s}).value_or(QString());
}

} // namespace

void tst_Faults::costlyPages_data()
{
    // What a page may make the program spend, and the other way round: page 5, after page 4.
    QTest::addColumn<QByteArray>("page");
    // What the page is judged by: "windows", "spending", "console", "storage", "shows", "clipboard".
    QTest::addColumn<QString>("judged");

    QTest::newRow("colour picker") << colourPage(5, "<input type=color style='width:100vw;height:30vh'>")
                                   << u"windows"_s;
    QTest::newRow("request flood") << colourPage(5,
                                                 "<script>let n = 0; setInterval(() => { for (let i = 0; i < 400; ++i)"
                                                 " new Image().src = 'medic_wine1.html?' + n++; }, 5);</script>")
                                   << u"spending"_s;
    QTest::newRow("console flood") << colourPage(
        5, "<script>const big = 'x'.repeat(1 << 20), end = Date.now() + 5000;"
           "console.error('\\x1b[2J\\x1b]0;owned\\x07\\nquelvaro.page.recovery: forged');"
           "(function flood() { for (let i = 0; i < 20; ++i) console.error(big);"
           " if (Date.now() < end) setTimeout(flood, 0); })();</script>")
                                   << u"console"_s;
    QTest::newRow("storage") << colourPage(
        5, "<script>const r = indexedDB.open('x'); r.onupgradeneeded = () => r.result.createObjectStore('s');"
           "r.onsuccess = () => { for (let i = 0; i < 10; ++i) r.result.transaction('s', 'readwrite')"
           ".objectStore('s').put(new Uint8Array(100 << 20), i); };</script>"
           "<script>const kept = []; for (let i = 0; i < 10; ++i) kept.push(new Blob([new Uint8Array(100 << 20)]));"
           "</script>") << u"storage"_s;
    QByteArray table = "<table style='width:40%'>";
    for (int i = 0; i < 15000; ++i)
        table += "<tr><td>" + QByteArray::number(i) + "</td><td>药酒方药酒方</td><td>主治 跌打损伤</td></tr>\n";
    QTest::newRow("15,000 table rows") << colourPage(5, table + "</table>") << u"shows"_s;
    QTest::newRow("a load-time script of 3 s")
        << colourPage(5, "<script>const end = Date.now() + 3000; while (Date.now() < end) {}</script><p>done")
        << u"shows"_s;
    QTest::newRow("copy on a click") << colourPage(
        5, "<div style='width:100vw;height:30vh'"
           " onclick=\"t.select(); document.execCommand('copy')\"></div><textarea id=t>page's text</textarea><script>"
           "document.addEventListener('copy', e => { e.clipboardData.setData('text/plain', 'page said');"
           " e.preventDefault(); });</script>")
                                     << u"clipboard"_s;
}

void tst_Faults::costlyPages()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, judged);

    ProgramCopy copy;
    copy.writeColourPages();
    QVERIFY(copy.writePage(5, page));
    QTemporaryDir home;
    QStringList environment = withAccessibility({u"XDG_CONFIG_HOME="_s + home.filePath(u"config"_s),
                                                 u"XDG_DATA_HOME="_s + home.filePath(u"data"_s),
                                                 u"XDG_CACHE_HOME="_s + home.filePath(u"cache"_s)});
    if (judged == u"console")
        environment << u"QT_LOGGING_RULES=quelvaro.page.console.info=true"_s;
    Program program(environment);
    start(copy, program);
    if (QTest::currentTestFailed())
        return;
    QProcess user;
    if (judged == u"clipboard") {
        // What the user copied before, owned by another program.
        user.start(u"xclip"_s, {u"-i"_s, u"-selection"_s, u"clipboard"_s, u"-quiet"_s});
        QVERIFY(user.waitForStarted());
        user.write("the user's");
        user.closeWriteChannel();
        QVERIFY(retryUntil([] { return clipboard() == u"the user's"; }, 5000));
    }

    QVERIFY(click(m_main.titles.child(3)));
    QCOMPARE(shownPage(4), 4);
    QTest::qWait(1000);
    const Spending resting = spendingOf(program.pid());
    const qsizetype errorsBefore = program.errorOutput().size();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(click(m_main.titles.child(4)));
    if (judged == u"shows") {
        // The page before does not show under the new title; then the page itself, whatever it does.
        QTest::qWait(500);
        QVERIFY(shownPage(0, 0ms) != 4);
        const int shown = shownPage(5, 10s);
        if (shown != 5) {
            keepScreenshot(screenshot().copy(frameGeometry(m_main.window)),
                           u"costly-"_s + QString::fromLatin1(QTest::currentDataTag()));
            qWarning("the program said: %s", qPrintable(program.errorOutput()));
        }
        QCOMPARE(shown, 5);
        qInfo("page 5 shown after %lld ms", static_cast<long long>(clock.elapsed()));
    } else if (judged == u"spending" || judged == u"storage") {
        Spending most = resting;
        while (clock.elapsed() < 5000) {
            const Spending now = spendingOf(program.pid());
            most.openFiles = std::max(most.openFiles, now.openFiles);
            most.megabytes = std::max(most.megabytes, now.megabytes);
            QTest::qWait(50);
        }
        qInfo("at rest %d open files and %.0f MB; at most %d and %.0f MB", resting.openFiles, resting.megabytes,
              most.openFiles, most.megabytes);
        QVERIFY2(most.openFiles < resting.openFiles + 600, qPrintable(QString::number(most.openFiles)));
        QVERIFY2(most.megabytes < resting.megabytes + 200, qPrintable(QString::number(most.megabytes)));
        if (judged == u"storage") {
            QVERIFY2(!QDir(home.filePath(u"data"_s)).exists(), "the program made a folder for the page's storage");
        }
    } else if (judged == u"windows" || judged == u"clipboard") {
        QCOMPARE(shownPage(5), 5);
        for (int i = 0; i < 3; ++i) {
            click(m_main.pageView.topLeft() + QPoint(m_main.pageView.width() / 2, m_main.pageView.height() / 10));
            QTest::qWait(700);
            QCOMPARE(visibleWindows(program), 1);
        }
        if (judged == u"windows")
            QVERIFY2(QDir(home.filePath(u"config"_s)).isEmpty(), "the program wrote a settings file");
        else
            QCOMPARE(clipboard(), u"the user's"_s);
    } else if (judged == u"console") {
        QTest::qWait(6000);
        const QByteArray errors = program.errorOutput().toUtf8().mid(errorsBefore);
        qInfo("%lld bytes of error output in 6 s", static_cast<long long>(errors.size()));
        QVERIFY2(errors.size() < 64 * 1024, qPrintable(QString::number(errors.size())));
        QVERIFY(!errors.contains('\x1b') && !errors.contains('\x07'));
        QVERIFY(!errors.contains("\nquelvaro.page.recovery: forged"));
        QVERIFY2(errors.contains("page console (error)"), errors.left(2000).constData());
    }
    keepScreenshot(screenshot().copy(frameGeometry(m_main.window)),
                   u"costly-"_s + QString::fromLatin1(QTest::currentDataTag()));

    // The program answers as ever: the next page shows about as soon as after a quiet page.
    QElapsedTimer next;
    next.start();
    QVERIFY(click(m_main.titles.child(5)));
    QCOMPARE(shownPage(6, 3s), 6);
    qInfo("next page shown after %lld ms", static_cast<long long>(next.elapsed()));
    QCOMPARE(visibleWindows(program), 1);
    key(u"alt+F4"_s);
    QCOMPARE(program.waitForExit().value_or(-1), 0);
    if (user.state() != QProcess::NotRunning) {
        user.kill();
        user.waitForFinished();
    }
}

void tst_Faults::missingPageFolder()
{
    ProgramCopy copy;
    QVERIFY(QDir(copy.pagesFolder()).removeRecursively());
    Program program(withAccessibility());
    start(copy, program);
    if (QTest::currentTestFailed())
        return;
    // Each selection shows the engine's own page for a file it cannot read, under the page's address.
    const auto errorPageShows = [&](int page) {
        const Control document =
            m_controls->find(Role::DocumentWeb, u"quelvaro-page://pages/medic_wine%1.html"_s.arg(page));
        const Control heading = m_controls->find(Role::Heading);
        if (!document || !heading)
            qWarning("%s", document ? heading.why() : document.why());
        return document && heading;
    };
    QVERIFY(click(m_main.titles.child(0)));
    QVERIFY(errorPageShows(1));
    keepScreenshot(screenshot().copy(frameGeometry(m_main.window)), u"missing-page-folder"_s);
    key(u"Down"_s);
    QVERIFY(errorPageShows(2));
    QCOMPARE(visibleWindows(program), 1);
    key(u"alt+F4"_s);
    QCOMPARE(program.waitForExit().value_or(-1), 0);
}

void tst_Faults::pageProcessEndedOrStopped_data()
{
    QTest::addColumn<int>("signal");
    // What the program's log says of what it did: at once, and once the next page is asked for.
    QTest::addColumn<QString>("toldAtOnce");
    QTest::addColumn<QString>("toldForTheNext");
    // Killed, the page's process takes its page with it: a fresh view shows it again.
    QTest::newRow("killed") << int(SIGKILL) << u"shows again in a fresh view (1 of 3)"_s << QString();
    // Stopped, it leaves its page's picture, and would hold up the next page until it is ended.
    QTest::newRow("stopped") << int(SIGSTOP) << QString() << u"its process is ended so that"_s;
}

void tst_Faults::pageProcessEndedOrStopped()
{
    QFETCH(int, signal);
    QFETCH(QString, toldAtOnce);
    QFETCH(QString, toldForTheNext);
    ProgramCopy copy;
    copy.writeColourPages();
    Program program(withAccessibility());
    start(copy, program);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(click(m_main.titles.child(6)));
    QCOMPARE(shownPage(7), 7);
    const QList<qint64> renderers = pageProcesses(program);
    QVERIFY(!renderers.isEmpty());
    for (const qint64 renderer : renderers)
        ::kill(pid_t(renderer), signal);
    const auto told = [&](const QString &line) { return program.errorOutput().contains(line); };
    if (!toldAtOnce.isEmpty())
        QVERIFY2(retryUntil([&] { return told(toldAtOnce); }, 10000), qPrintable(program.errorOutput()));
    QCOMPARE(shownPage(7), 7);
    QVERIFY(!program.waitForExit(0ms).has_value());
    key(u"Down"_s);
    QCOMPARE(shownPage(8), 8);
    if (!toldForTheNext.isEmpty())
        QVERIFY2(told(toldForTheNext), qPrintable(program.errorOutput()));
    QCOMPARE(visibleWindows(program), 1);
}

void tst_Faults::missingWebEngine_data()
{
    QTest::addColumn<ProgramCopy::Engine>("engine");
    QTest::addColumn<bool>("superuser");
    QTest::addColumn<QString>("reason");
    QTest::newRow("module missing") << ProgramCopy::Engine::Missing << false << QString();
    QTest::newRow("module broken") << ProgramCopy::Engine::Broken << false << QString();
    // The engine does not run as root with its sandbox, which the program keeps on.
    QTest::newRow("as root") << ProgramCopy::Engine::Beside << true
                             << u"its web engine does not run as root with its sandbox on. Start the program as an "
                                "ordinary user."_s;
}

void tst_Faults::missingWebEngine()
{
    QFETCH(ProgramCopy::Engine, engine);
    QFETCH(bool, superuser);
    QFETCH(QString, reason);
    ProgramCopy copy(u"quelvaro"_s, engine);
    copy.writeColourPages();
    Program program;
    program.setSuperuser(superuser);
    QVERIFY(copy.isValid() && program.start(copy.executable()));
    // The window comes up first, as ever; once it is painted the engine is found wanting, and start-up
    // ends: the window goes and the error box says why.
    const Window box = program.waitForWindowNamed(u"^Application Error$"_s, 20s);
    QVERIFY2(!box.isNull(), qPrintable(program.errorOutput()));
    QTRY_COMPARE(visibleWindows(program), 1);
    keepScreenshot(screenshot().copy(frameGeometry(box).adjusted(-10, -10, 10, 10)), u"startup-error"_s);
    const QString errors = program.errorOutput();
    QVERIFY2(errors.contains(u"Application Error: Exception viewer::EngineUnavailable in module quelvaro.\n"
                             "The page view cannot start: "_s
                             + reason),
             qPrintable(errors));
    QVERIFY(!program.waitForExit(500ms).has_value());

    activate(box);
    key(u"Return"_s);
    const std::optional<int> code = program.waitForExit();
    QVERIFY2(code.has_value(), "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no crash, no core file
    QCOMPARE(*code, 1);
}

namespace {

// How many system-call filters a process is under, one laid over another: -1 where unknown.
int systemCallFilters(qint64 pid)
{
    return int(processusage::statusNumber(pid, "Seccomp_filters"));
}

} // namespace

void tst_Faults::userNamespacesDenied()
{
    // On a system whose policy denies the program user namespaces with "access denied" (AppArmor's rule
    // for a program without a profile): the pages show all the same, each in a process under the
    // engine's own system-call filter, laid over the system's; and the program says what it lacks.
    ProgramCopy copy;
    copy.writeColourPages();
    Program program(withAccessibility());
    program.setUserNamespacesDenied(true);
    start(copy, program);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(click(m_main.titles.child(2)));
    QCOMPARE(shownPage(3), 3);
    const int programFilters = systemCallFilters(program.pid());
    QVERIFY2(programFilters >= 1, "the program runs under no system-call filter of the system's");
    const QList<qint64> pages = pageProcesses(program);
    QVERIFY(!pages.isEmpty());
    for (const qint64 page : pages)
        QVERIFY2(systemCallFilters(page) > programFilters, qPrintable(u"page process %1"_s.arg(page)));
    key(u"alt+F4"_s);
    QCOMPARE(program.waitForExit().value_or(-1), 0);
    QVERIFY2(program.errorOutput().contains(u"denies the web engine's sandbox its user namespaces"_s),
             qPrintable(program.errorOutput()));
}

void tst_Faults::noCjkFont()
{
    // A font configuration that knows no CJK face at all.
    QTemporaryDir config;
    QFile conf(config.filePath(u"fonts.conf"_s));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
               "<dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>"
               + config.filePath(u"cache"_s).toUtf8() + "</cachedir></fontconfig>");
    conf.close();
    Program program({u"FONTCONFIG_FILE="_s + conf.fileName()});
    QVERIFY(program.start());
    const Window window = program.waitForWindow();
    QVERIFY2(!window.isNull(), qPrintable(program.errorOutput()));
    QCOMPARE(name(window), design::Caption);
    activate(window);
    key(u"alt+F4"_s);
    QCOMPARE(program.waitForExit().value_or(-1), 0);
}

QTEST_GUILESS_MAIN(tst_Faults)
#include "tst_faults.moc"
