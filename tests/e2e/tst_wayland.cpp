// The real program in a Wayland session: weston, or GNOME's mutter (QUELVARO_COMPOSITOR=mutter),
// beside the virtual X server, with a real seat: the X test extension's where the compositor runs
// nested, mutter's remote desktop where it runs headless.
#include "accessibility.h"
#include "compositor.h"
#include "designvalues.h"
#include "input.h"
#include "program.h"
#include "programcopy.h"
#include "screen.h"
#include "skinlayout.h"
#include "window.h"

#include <QFile>
#include <QLibraryInfo>
#include <QTest>
#include <QVersionNumber>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace desktop;

namespace {

const QColor CutOut(255, 0, 255);

// Which platform plugin the process has loaded, from its memory map.
QString platformPlugin(qint64 pid)
{
    QFile maps(u"/proc/%1/maps"_s.arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    const QString map = QString::fromLatin1(maps.readAll());
    const qsizetype at = map.indexOf(u"/platforms/lib"_s);
    return at < 0 ? QString() : map.mid(at + 14, map.indexOf(u".so"_s, at) - at - 14);
}

} // namespace

class tst_Wayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void session_data();
    void session();
    void windowMenuPassesOverMove();
    void captionMenuAndIconClose();

private:
    QString screenshotName(const QString &what) const
    {
        return u"wayland-%1-%2"_s.arg(WaylandCompositor::nameOf(m_compositor->kind()), what);
    }
    // Starts the program and waits for its window on the compositor's screen, against the desktop
    // without it (given in `desktopBefore`, where asked for); where it stands, and the screen as it showed it.
    // Empty, the test has failed, saying why.
    QRect startAndShow(Program &program, QImage *shot, QImage *desktopBefore = nullptr) const
    {
        const QImage desktop = m_compositor->desktopWithoutWindow(design::Caption.toString());
        if (desktopBefore)
            *desktopBefore = desktop;
        if (desktop.isNull()) {
            QTest::qFail("no picture of the desktop without the window", __FILE__, __LINE__);
            return {};
        }
        if (!program.start(m_copy->executable())) {
            QTest::qFail("the program did not start", __FILE__, __LINE__);
            return {};
        }
        const QRect window = m_compositor->waitForWindow(design::Caption.toString(), desktop, shot);
        if (window.isEmpty())
            QTest::qFail(qPrintable(noWindow(program, *shot)), __FILE__, __LINE__);
        return window;
    }
    // Why no window was found, with what the program and the compositor printed.
    QString noWindow(Program &program, const QImage &shot) const
    {
        const QRect found = m_compositor->windowGeometry(design::Caption.toString());
        QString where;
        if (!m_compositor->emptyDesktop().isNull())
            where = u", against the empty desktop %1"_s.arg(
                keepScreenshot(m_compositor->emptyDesktop(), screenshotName(u"empty-desktop"_s)));
        return u"no window shown (%1%2; the window found now: %3,%4 %5x%6); the program runs on %7 and printed:\n%8\n"
               u"the compositor printed:\n%9"_s.arg(keepScreenshot(shot, screenshotName(u"no-window"_s)), where)
                   .arg(found.x())
                   .arg(found.y())
                   .arg(found.width())
                   .arg(found.height())
                   .arg(platformPlugin(program.pid()), program.errorOutput(), m_compositor->log());
    }

    std::unique_ptr<WaylandCompositor> m_compositor;
    std::unique_ptr<ProgramCopy> m_copy;
};

void tst_Wayland::initTestCase()
{
    QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));
    const std::optional<WaylandCompositor::Kind> kind = WaylandCompositor::kindAskedFor();
    QVERIFY2(kind, "QUELVARO_COMPOSITOR names no compositor the harness knows");
    // Made here, so that the first row is the first start on a new compositor.
    m_compositor = std::make_unique<WaylandCompositor>(*kind);
    if (m_compositor->drewNothing())
        QFAIL(qPrintable(u"%1 came up but drew nothing into its output window; what it printed:\n%2"_s.arg(
            WaylandCompositor::nameOf(*kind), m_compositor->log())));
    QVERIFY2(m_compositor->isValid(), qPrintable(m_compositor->log()));
    m_copy = std::make_unique<ProgramCopy>();
    QVERIFY(m_copy->isValid());
    m_copy->writeColourPages();
}

void tst_Wayland::cleanupTestCase()
{
    m_compositor.reset();
}

void tst_Wayland::session_data()
{
    QTest::addColumn<bool>("keepScreenshots");
    QTest::newRow("first start on a new compositor") << true;
    QTest::newRow("second start") << false;
    QTest::newRow("third start") << false;
}

void tst_Wayland::session()
{
    QFETCH(bool, keepScreenshots);
    // DISPLAY stays set, as in a Wayland session with its X server for older programs.
    Program program(withAccessibility());
    AccessibleControls controls(program);
    QImage shot;
    QImage desktop;
    const QRect window = startAndShow(program, &shot, &desktop);
    if (window.isEmpty())
        return;
    // (Qt's Wayland platform is qwayland-generic up to Qt 6.8, qwayland from 6.10.)
    const QString plugin = platformPlugin(program.pid());
    QVERIFY2(plugin == u"qwayland-generic" || plugin == u"qwayland", qPrintable(plugin));

    // The rounded-off corners show the desktop behind them: neither the skin's cut-out colour nor the
    // frame, within the compositor's rounding. Just below them the frame's edge stands.
    for (const QPoint corner : {window.topLeft(), window.topRight()}) {
        const QString where = u"corner %1,%2"_s.arg(corner.x()).arg(corner.y());
        QVERIFY2(shot.pixelColor(corner) != CutOut, qPrintable(where));
        if (!nearlySameColour(shot.pixel(corner), desktop.pixel(corner)))
            QFAIL(qPrintable(where + u": "_s + shot.pixelColor(corner).name() + u" on "_s
                             + desktop.pixelColor(corner).name() + u" ("_s
                             + keepScreenshot(shot, screenshotName(u"corner"_s)) + u")"_s));
        const QPoint edge = corner + QPoint(0, 8);
        QVERIFY(!nearlySameColour(shot.pixel(edge), desktop.pixel(edge)));
    }

    // A click on the first title shows page 1. The program cannot know where its window stands, so
    // the controls are placed within it.
    const Control titles = controls.find(Role::List, design::ListName.toString());
    QVERIFY2(titles, titles.why());
    const Control pageView = controls.pageView();
    QVERIFY2(pageView, pageView.why());
    const QRect firstTitle = titles.child(0).extentsInWindow();
    QVERIFY(!firstTitle.isEmpty());
    m_compositor->click(window.topLeft() + firstTitle.center());
    const QPoint inPage = window.topLeft() + pageView.extentsInWindow().center();
    const bool pageShown = QTest::qWaitFor(
        [&] {
            shot = m_compositor->screenshot();
            return shot.pixelColor(inPage) == ProgramCopy::colourOf(1);
        },
        15000);
    // (The screenshot is kept only when the page did not come.)
    if (!pageShown)
        QFAIL(qPrintable(u"the page view shows %1 (%2)"_s.arg(shot.pixelColor(inPage).name(),
                                                              keepScreenshot(shot, screenshotName(u"no-page"_s)))));
    if (keepScreenshots)
        keepScreenshot(shot, screenshotName(u"page-1"_s));

    m_compositor->click(captionButton(window, 0));
    const std::optional<int> exitCode = program.waitForExit();
    QVERIFY2(exitCode, "the close button did not end the program");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(*exitCode, 0);
    // Nothing to say about the platform: no warning about a place, an activation, a move or the
    // graphics.
    QVERIFY2(program.notices().isEmpty(), qPrintable(program.notices().join(u'\n')));
}

void tst_Wayland::windowMenuPassesOverMove()
{
    // Qt 6.4's Wayland platform asks the compositor to activate the focus window whenever the focus
    // moves, so also as the menu closes; mutter takes that as a wish to show the window again, and in
    // about one run of five it does so after the minimize (measured). Later Qt asks only when a window
    // is shown.
    if (m_compositor->kind() == WaylandCompositor::Kind::Mutter && QLibraryInfo::version() < QVersionNumber(6, 5))
        QSKIP("Qt 6.4's Wayland platform re-activates the window after the menu's Minimize");
    Program program;
    QImage shot;
    const QRect window = startAndShow(program, &shot);
    if (window.isEmpty())
        return;

    // The menu opens from the caption's icon. The window is not minimized or maximized, so Restore is
    // disabled, and a compositor starts no move without a button held: the first command the keys
    // reach is Minimize. (Where Move is offered, the keys stop on it.)
    const QPoint icon = captionIcon(window);
    m_compositor->click(icon);
    const QPoint belowIcon = icon + QPoint(20, 20);
    QVERIFY(
        QTest::qWaitFor([&] { return m_compositor->screenshot().pixel(belowIcon) != shot.pixel(belowIcon); }, 5000));
    const QImage menu = m_compositor->screenshot();
    keepScreenshot(menu, screenshotName(u"window-menu"_s));
    // A headless mutter gives the menu the keyboard a moment after it shows it, and a key pressed before
    // goes to no window (measured): Down again until the menu shows the command it took. A key the
    // menu took shows within a second, so a second Down never follows one it took.
    bool highlighted = false;
    for (int attempt = 0; attempt < 5 && !highlighted; ++attempt) {
        m_compositor->key(u"Down"_s);
        highlighted = QTest::qWaitFor([&] { return m_compositor->screenshot() != menu; }, 1000);
    }
    QVERIFY2(highlighted, "the menu took no Down key");
    m_compositor->key(u"Return"_s);
    if (!QTest::qWaitFor([&] { return m_compositor->windowGeometry(design::Caption.toString()).isEmpty(); }, 5000))
        QFAIL(qPrintable(u"the window is still shown: the keys stopped on another command than Minimize (%1)"_s.arg(
            keepScreenshot(m_compositor->screenshot(), screenshotName(u"not-minimized"_s)))));

    program.signal(SIGTERM);
    QCOMPARE(program.waitForExit(), std::optional<int>(0));
}

void tst_Wayland::captionMenuAndIconClose()
{
    // As on X11: a right-click on the caption opens the window menu at the pointer, and a double click
    // on the icon closes the window.
    Program program;
    QImage shot;
    const QRect window = startAndShow(program, &shot);
    if (window.isEmpty())
        return;

    const QPoint caption(window.center().x(), captionIcon(window).y());
    m_compositor->click(caption, 3);
    const QPoint inMenu = caption + QPoint(20, 20);
    QVERIFY2(QTest::qWaitFor([&] { return m_compositor->screenshot().pixel(inMenu) != shot.pixel(inMenu); }, 5000),
             "no menu at the pointer after a right-click on the caption");
    keepScreenshot(m_compositor->screenshot(), screenshotName(u"caption-menu"_s));
    m_compositor->key(u"Escape"_s);
    QVERIFY2(QTest::qWaitFor([&] { return m_compositor->screenshot().pixel(inMenu) == shot.pixel(inMenu); }, 5000),
             "the menu stayed after Escape");

    const QPoint icon = captionIcon(window);
    m_compositor->click(icon);
    m_compositor->click(icon);
    const std::optional<int> exitCode = program.waitForExit();
    QVERIFY2(exitCode, "a double click on the icon did not end the program");
    QCOMPARE(*exitCode, 0);
}

QTEST_GUILESS_MAIN(tst_Wayland)
#include "tst_wayland.moc"
