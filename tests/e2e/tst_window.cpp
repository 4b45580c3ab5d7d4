// The real program in a real X server with a window manager, driven by real input.
#include "accessibility.h"
#include "designvalues.h"
#include "input.h"
#include "program.h"
#include "screen.h"
#include "skinlayout.h"
#include "tools.h"
#include "window.h"

#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>

using namespace Qt::StringLiterals;
using namespace desktop;

namespace {

bool isRunning(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Ends as every orderly end does, once `close` has asked it to: of itself, with no crash, with exit
// code 0, and its web engine's processes with it.
void endsInOrder(Program &program, const std::function<void()> &close)
{
    const QList<qint64> engine = engineProcesses(program);
    close();
    const std::optional<int> code = program.waitForExit();
    QVERIFY2(code.has_value(), "the program did not end");
    // (A crash's exit code is its signal.)
    QVERIFY2(program.exitStatus() == QProcess::NormalExit,
             qPrintable(u"ended by signal %1; it printed:\n"_s.arg(*code) + program.errorOutput()));
    QCOMPARE(*code, 0);
    QTRY_VERIFY(std::none_of(engine.cbegin(), engine.cend(), isRunning));
}

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 110;
}

// Rows of the list area that hold some dark (text) pixels, as bands of the list's line height.
QList<bool> textInBands(const QImage &shot, const QRect &list, int lineHeight)
{
    QList<bool> bands;
    for (int top = list.top(); top + lineHeight <= list.bottom(); top += lineHeight) {
        bool text = false;
        for (int y = top; y < top + lineHeight && !text; ++y) {
            for (int x = list.left() + 4; x < list.right() - 20 && !text; ++x)
                text = isDark(shot.pixel(x, y));
        }
        bands.append(text);
    }
    return bands;
}

} // namespace

class tst_Window : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensCentredWithCaption();
    void listShowsTitlesLineByLine();
    void escapeDoesNothing();
    void keysClose_data();
    void keysClose();
    void windowManagerCloses();
    void exitButtonCloses();
    void signalsEndIt_data();
    void signalsEndIt();
    void secondStartIsIndependent();
    void noDisplayEndsWithCode1();
};

void tst_Window::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "these tests need an X display");
    QVERIFY2(tool(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s}).contains(u"window id"),
             "these tests need a window manager");
}

void tst_Window::opensCentredWithCaption()
{
    Program program;
    QVERIFY(program.start());
    const Window window = program.waitForWindow();
    QVERIFY2(!window.isNull(), qPrintable(program.errorOutput()));

    QCOMPARE(name(window), design::Caption);
    QCOMPARE(clientArea(window).size(), design::ClientSize);
    const QSize frame = frameGeometry(window).size();
    const QSize screen = screenSize();
    // (A window manager that tells its frame late has the window placed again at its first paint.)
    QTRY_COMPARE(frameGeometry(window).topLeft(),
                 QPoint(screen.width() / 2 - frame.width() / 2, screen.height() / 2 - frame.height() / 2));
    // No hint of a maximize action for the window manager.
    QVERIFY(!tool(u"xprop"_s, {u"-id"_s, window.id, u"_NET_WM_ALLOWED_ACTIONS"_s}).contains(u"MAXIMIZE"));
}

void tst_Window::listShowsTitlesLineByLine()
{
    Program program(withAccessibility());
    AccessibleControls controls(program);
    QVERIFY(program.start());
    const Window window = program.waitForWindow();
    QVERIFY(!window.isNull());
    const Control titles = controls.find(Role::List, design::ListName.toString());
    QVERIFY2(titles, titles.why());
    const QRect list = titles.extents();

    QImage first;
    QList<bool> bands;
    QTRY_VERIFY(!(bands = textInBands(first = screenshot(), list, design::TitleHeight)).contains(false));
    keepScreenshot(first.copy(frameGeometry(window)), u"window"_s);
    QCOMPARE(bands.size(), 22);

    // Tab to the list and go to its end: the last title is selected at the bottom.
    activate(window);
    key(u"Tab Tab Tab End"_s);
    // A band of one line's height at the bottom of the list is filled with the selection colour.
    // (Measured right of the short last titles, where no text stands; the selection is a strong colour,
    // the rest of the list white or grey.)
    const int x = list.left() + 150;
    QImage end;
    QTRY_VERIFY((end = screenshot()).pixelColor(x, list.bottom() - 10).hsvSaturation() > 80);
    keepScreenshot(end.copy(frameGeometry(window)), u"list-end"_s);
    int selectedRows = 0;
    for (int y = list.top(); y < list.bottom(); ++y)
        selectedRows += end.pixelColor(x, y).hsvSaturation() > 80;
    QVERIFY(end.pixelColor(x, list.bottom() - 10).hsvSaturation() > 80);
    QVERIFY2(selectedRows >= 15 && selectedRows <= 19, qPrintable(QString::number(selectedRows)));
}

void tst_Window::escapeDoesNothing()
{
    Program program;
    const Window window = program.startActive();
    QVERIFY2(!window.isNull(), qPrintable(program.errorOutput()));
    key(u"Escape"_s);
    QVERIFY(!program.waitForExit(1500ms).has_value());
}

void tst_Window::keysClose_data()
{
    QTest::addColumn<QString>("keys");
    QTest::newRow("Enter right after start") << u"Return"_s;
    QTest::newRow("Space right after start") << u"space"_s;
    QTest::newRow("Alt+F4") << u"alt+F4"_s;
}

void tst_Window::keysClose()
{
    QFETCH(QString, keys);
    Program program;
    const Window window = program.startActive();
    QVERIFY2(!window.isNull(), qPrintable(program.errorOutput()));
    endsInOrder(program, [&] { key(keys); });
}

void tst_Window::windowManagerCloses()
{
    Program program;
    const Window window = program.startActive();
    QVERIFY2(!window.isNull(), qPrintable(program.errorOutput()));
    endsInOrder(program, [&] { tool(u"wmctrl"_s, {u"-i"_s, u"-c"_s, window.id}); });
}

void tst_Window::exitButtonCloses()
{
    Program program(withAccessibility());
    AccessibleControls controls(program);
    const Window window = program.startActive();
    QVERIFY2(!window.isNull(), qPrintable(program.errorOutput()));
    endsInOrder(program, [&] { QVERIFY(click(controls.find(Role::PushButton, design::Exit.toString()))); });
}

void tst_Window::signalsEndIt_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("session end (SIGTERM)") << SIGTERM;
    QTest::newRow("interrupt (SIGINT)") << SIGINT;
    QTest::newRow("hang-up (SIGHUP)") << SIGHUP;
}

void tst_Window::signalsEndIt()
{
    QFETCH(int, signalNumber);
    Program program;
    const Window window = program.startActive();
    QVERIFY2(!window.isNull(), qPrintable(program.errorOutput()));
    endsInOrder(program, [&] { program.signal(signalNumber); });
}

void tst_Window::secondStartIsIndependent()
{
    Program first, second;
    QVERIFY(first.start());
    QVERIFY(!first.waitForWindow().isNull());
    QVERIFY(second.start());
    const Window secondWindow = second.waitForWindow();
    QVERIFY(!secondWindow.isNull());

    first.signal(SIGTERM);
    QCOMPARE(first.waitForExit().value_or(-1), 0);
    QVERIFY(!second.waitForExit(1000ms).has_value());
    QCOMPARE(name(secondWindow), design::Caption);
}

void tst_Window::noDisplayEndsWithCode1()
{
    Program program({u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s});
    QVERIFY(program.start());
    const std::optional<int> code = program.waitForExit(10s);
    QVERIFY(code.has_value());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no crash, no core dump
    QCOMPARE(*code, 1);
    const QString errors = program.errorOutput();
    QVERIFY2(errors.contains(u"Application Error"), qPrintable(errors));
    QVERIFY2(errors.contains(u"display"), qPrintable(errors));
}

QTEST_GUILESS_MAIN(tst_Window)
#include "tst_window.moc"
