// Bad pages and hostile conditions: each time nothing is lost, nothing pops up, and the program goes on.
#include "accessibility.h"
#include "designvalues.h"
#include "input.h"
#include "mainwindow.h"
#include "pageshown.h"
#include "program.h"
#include "programcopy.h"
#include "screen.h"
#include "tools.h"
#include "window.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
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
    void missingPageFolder();
    void pageProcessEndedOrStopped_data();
    void pageProcessEndedOrStopped();
    void missingWebEngine_data();
    void missingWebEngine();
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

void tst_Faults::missingPageFolder()
{
    ProgramCopy copy;
    QVERIFY(QDir(copy.pagesFolder()).removeRecursively());
    Program program(withAccessibility());
    start(copy, program);
    if (QTest::currentTestFailed())
        return;
    // Nothing shows to wait on; the view's failed loads are done within a second of each selection.
    QVERIFY(click(m_main.titles.child(0)));
    QTest::qWait(1500);
    key(u"Down"_s);
    QTest::qWait(1000);
    QCOMPARE(visibleWindows(program), 1);
    key(u"alt+F4"_s);
    QCOMPARE(program.waitForExit().value_or(-1), 0);
}

void tst_Faults::pageProcessEndedOrStopped_data()
{
    QTest::addColumn<int>("signal");
    // Killed, the page's process takes its page with it: a fresh view shows it again.
    QTest::newRow("killed") << int(SIGKILL);
    // Stopped, it leaves its page's picture, and would hold up the next page until it is ended.
    QTest::newRow("stopped") << int(SIGSTOP);
}

void tst_Faults::pageProcessEndedOrStopped()
{
    QFETCH(int, signal);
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
    // The process's end reaches the program within milliseconds; by half a second the view has gone
    // and come back.
    QTest::qWait(500);
    QCOMPARE(shownPage(7), 7);
    QVERIFY(!program.waitForExit(0ms).has_value());
    key(u"Down"_s);
    QCOMPARE(shownPage(8), 8);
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
