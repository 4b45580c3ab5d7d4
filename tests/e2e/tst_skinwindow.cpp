// The themed window of the real program, looked at on a real X server.
#include "accessibility.h"
#include "builtskin.h"
#include "designvalues.h"
#include "identity/identity.h"
#include "input.h"
#include "processusage.h"
#include "program.h"
#include "screen.h"
#include "skin/framegeometry.h"
#include "skinlayout.h"
#include "tools.h"
#include "virtualdisplay.h"
#include "window.h"

#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace desktop;

namespace {

const QColor Face = design::Face;
// The list's outer border is the skin's own choice.
const QColor ListBorder = builtSkin().listBorder;
const QString ExitButton = design::Exit.toString();
const QString UpdateButton = design::Update.toString();
const QString FirstTab = design::RecipesTab.toString();
const QString AboutTab = design::AboutTab.toString();

bool isOrange(const QColor &c)
{
    // (Green well above blue: a red edge blending into grey is not orange.)
    return c.red() > 200 && c.green() > 100 && c.green() < 200 && c.green() > c.blue() + 40;
}

bool isRed(const QColor &c)
{
    return c.red() > 150 && c.green() < 90 && c.blue() < 90;
}

// Whether some row of the rectangle holds a dotted line: a run of pixels dark and light by turns.
bool hasDottedLine(const QImage &shot, const QRect &rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        int run = 0;
        for (int x = rect.left() + 1; x <= rect.right(); ++x) {
            const bool dark = qGray(shot.pixel(x, y)) < 100;
            run = dark != (qGray(shot.pixel(x - 1, y)) < 100) ? run + 1 : 0;
            if (run >= 20)
                return true;
        }
    }
    return false;
}

// Whether any pixel of the rectangle's outline has the given look.
template <class Look> bool edgeHas(const QImage &shot, const QRect &rect, Look look)
{
    for (int x = rect.left(); x <= rect.right(); ++x) {
        if (look(shot.pixelColor(x, rect.top())) || look(shot.pixelColor(x, rect.top() + 1)))
            return true;
    }
    return false;
}

// Whether, within half a minute, the window thread stays asleep (but for a rare stray wake-up) for
// two seconds on end: once the page has come, and whatever else the start had to do is done.
bool comesToRest(qint64 pid)
{
    for (int attempt = 0; attempt < 15; ++attempt) {
        // (How often the window's thread has gone to sleep and been woken again.)
        const qint64 before = processusage::statusNumber(pid, "voluntary_ctxt_switches");
        QTest::qSleep(2000);
        const qint64 after = processusage::statusNumber(pid, "voluntary_ctxt_switches");
        if (before >= 0 && after >= 0 && after - before <= 2)
            return true;
    }
    return false;
}

} // namespace

class tst_SkinWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void frameSizeAndOutline();
    void coloursOfTheClientArea();
    void buttonLooks();
    void tabRowShowsTheFocus();
    void captionButtons();
    void captionDragMovesTheWindow();
    void windowMenu_data();
    void windowMenu();
    void windowMenuMovesByTheKeys_data();
    void windowMenuMovesByTheKeys();
    void doubleClickOnTheIconCloses();
    void captionButtonHint();
    void leavingCaptionButtonIntoAControl_data();
    void leavingCaptionButtonIntoAControl();
    void aboutTab();
    void restsWhileThePointerIsAway_data();
    void restsWhileThePointerIsAway();

private:
    // Starts the program and waits for its window; with withAccessibility(), m_controls reads it.
    [[nodiscard]] bool start(const QStringList &environment = {});
    // Where m_controls finds a control on the screen; empty, with a warning, when it finds none.
    QRect placeOf(Role role, const QString &name);

    std::unique_ptr<Program> m_program;
    std::unique_ptr<AccessibleControls> m_controls;
    Window m_window;
    QRect m_outer;
    QRect m_client;
};

bool tst_SkinWindow::start(const QStringList &environment)
{
    // Away from where the window opens, before it does, so that nothing shows a look under the pointer
    // unasked.
    movePointer(QPoint(5, 5));
    m_program = std::make_unique<Program>(environment);
    m_controls = std::make_unique<AccessibleControls>(*m_program);
    m_window = m_program->startActive();
    if (m_window.isNull()) {
        qWarning("No window: %s", qPrintable(m_program->errorOutput()));
        return false;
    }
    m_outer = clientGeometry(m_window);
    m_client = clientArea(m_window);
    return true;
}

QRect tst_SkinWindow::placeOf(Role role, const QString &name)
{
    const Control control = m_controls->find(role, name);
    if (!control)
        qWarning("%s", control.why());
    return control.extents();
}

void tst_SkinWindow::cleanup()
{
    m_controls.reset();
    m_program.reset();
}

void tst_SkinWindow::frameSizeAndOutline()
{
    QVERIFY(start());
    QCOMPARE(m_outer.size(), design::OuterSize);
    QCOMPARE(m_client.size(), design::ClientSize);
    QVERIFY(frameExtents(m_window).isNull());
    const QSize screen = screenSize();
    QCOMPARE(m_outer.topLeft(), QPoint(screen.width() / 2 - 427, screen.height() / 2 - 275));

    const QImage shot = screenshot();
    keepScreenshot(shot.copy(m_outer.adjusted(-8, -8, 8, 8)), u"skin-main"_s);
    // The two upper corners are cut off and show what lies behind; the caption is olive gold.
    const QColor behind = shot.pixelColor(m_outer.topLeft() - QPoint(3, 3));
    QCOMPARE(shot.pixelColor(m_outer.topLeft()), behind);
    QCOMPARE(shot.pixelColor(m_outer.topRight()), behind);
    QVERIFY(shot.pixelColor(m_outer.bottomLeft()) != behind);
    const QColor caption = shot.pixelColor(m_outer.topLeft() + QPoint(400, 14));
    QVERIFY2(caption.red() > caption.blue() + 60 && caption.green() > caption.blue() + 40, qPrintable(caption.name()));
}

void tst_SkinWindow::coloursOfTheClientArea()
{
    QVERIFY(start(withAccessibility()));
    const QRect list = placeOf(Role::List, design::ListName.toString());
    QVERIFY(!list.isEmpty());
    const Control pageView = m_controls->pageView();
    QVERIFY2(pageView, pageView.why());
    const QRect view = pageView.extents();
    const QRect promotion = placeOf(Role::Label, design::PromoLink.toString());
    QVERIFY(!promotion.isEmpty());
    const QRect update = placeOf(Role::PushButton, UpdateButton);
    QVERIFY(!update.isEmpty());

    const QImage shot = screenshot();
    // Between the list and the page view, and between the promotional link and the buttons under the
    // tab row: the face colour.
    QCOMPARE(shot.pixelColor((list.right() + view.left()) / 2, view.center().y()), Face);
    QCOMPARE(shot.pixelColor((promotion.right() + update.left()) / 2, update.center().y()), Face);
    // The list's border: one line of its own colour, one of the face colour inside.
    QCOMPARE(shot.pixelColor(list.left(), list.center().y()), ListBorder);
    QCOMPARE(shot.pixelColor(list.left() + 1, list.center().y()), Face);
    // The page view before the first page shows the face colour too.
    QTRY_COMPARE(screenshot().pixelColor(view.center()), Face);
}

void tst_SkinWindow::buttonLooks()
{
    QVERIFY(start(withAccessibility()));
    const QRect exit = placeOf(Role::PushButton, ExitButton);
    QVERIFY(!exit.isEmpty());
    const QRect update = placeOf(Role::PushButton, UpdateButton);
    QVERIFY(!update.isEmpty());
    // The window shows its focus once the start is over, the page view made: about a second after
    // the window comes up.
    const Control pageView = m_controls->pageView();
    QVERIFY2(pageView, pageView.why());
    // The Exit button has the focus: edged in red, with a dotted rectangle inside.
    const QImage start = screenshot();
    keepScreenshot(start.copy(exit.adjusted(-4, -4, 4, 4)), u"skin-button-focus"_s);
    QVERIFY(edgeHas(start, exit, isRed));
    QVERIFY(hasDottedLine(start, exit));
    QVERIFY(!hasDottedLine(start, update));
    // The update button under the pointer: edged in orange; the Exit button is not.
    movePointer(update.center());
    QImage hover;
    QTRY_VERIFY(edgeHas(hover = screenshot(), update, isOrange));
    keepScreenshot(hover.copy(m_outer), u"skin-button-hover"_s);
    QVERIFY(!edgeHas(hover, exit, isOrange));
    // Under the pointer, the focused button keeps its dotted rectangle.
    movePointer(exit.center());
    QImage focusedHover;
    QTRY_VERIFY(edgeHas(focusedHover = screenshot(), exit, isOrange));
    QVERIFY(hasDottedLine(focusedHover, exit));
}

void tst_SkinWindow::tabRowShowsTheFocus()
{
    QVERIFY(start(withAccessibility()));
    const QRect tabRow = placeOf(Role::PageTab, FirstTab) | placeOf(Role::PageTab, AboutTab);
    QVERIFY(!tabRow.isEmpty());
    const QRect update = placeOf(Role::PushButton, UpdateButton);
    QVERIFY(!update.isEmpty());
    key(u"Tab"_s); // from the Exit button to the update button
    QTRY_VERIFY(hasDottedLine(screenshot(), update));
    const QImage before = screenshot().copy(tabRow);
    QVERIFY(!hasDottedLine(before, before.rect()));
    key(u"Tab"_s); // on to the tab row
    QImage after;
    QTRY_VERIFY(hasDottedLine(after = screenshot().copy(tabRow), QRect(QPoint(), tabRow.size())));
    keepScreenshot(after, u"skin-tab-focus"_s);
    QVERIFY(after != before);
    QVERIFY(hasDottedLine(after, after.rect()));
}

void tst_SkinWindow::captionButtons()
{
    QVERIFY(start());
    // Maximize is there and does nothing.
    click(captionButton(m_outer, 1));
    // (Nothing to wait on: a maximized window is resized within a few frames of the click.)
    QTest::qWait(500);
    QCOMPARE(clientGeometry(m_window), m_outer);
    QVERIFY(!tool(u"xprop"_s, {u"-id"_s, m_window.id, u"_NET_WM_STATE"_s}).contains(u"MAXIMIZED"));

    // Minimize hides it; the taskbar's way back brings it back where it was.
    click(captionButton(m_outer, 2));
    QTRY_VERIFY(tool(u"xwininfo"_s, {u"-id"_s, m_window.id}).contains(u"IsUnMapped"));
    activate(m_window);
    QTRY_VERIFY(tool(u"xwininfo"_s, {u"-id"_s, m_window.id}).contains(u"IsViewable"));
    QCOMPARE(clientGeometry(m_window), m_outer);

    // Close closes, the one way.
    click(captionButton(m_outer, 0));
    QCOMPARE(m_program->waitForExit().value_or(-1), 0);
}

void tst_SkinWindow::captionDragMovesTheWindow()
{
    QVERIFY(start(withAccessibility()));
    // Once the page view's engine is up: while it loads, just after the first paint, the window's
    // thread is busy for a few hundred ms, and a move asked for then starts from wherever the pointer
    // is when the window gets to it (measured on Debian 13: 70 of the 100 pixels followed).
    const Control pageView = m_controls->pageView();
    QVERIFY2(pageView, pageView.why());
    const QPoint grip = m_outer.topLeft() + QPoint(300, 14);
    tool(u"xdotool"_s, {u"mousemove"_s, QString::number(grip.x()), QString::number(grip.y()), u"mousedown"_s, u"1"_s});
    for (int step = 1; step <= 10; ++step) {
        tool(u"xdotool"_s,
             {u"mousemove"_s, QString::number(grip.x() + 10 * step), QString::number(grip.y() + 5 * step)});
        QTest::qWait(30); // a person's drag: a step every 30 ms
    }
    tool(u"xdotool"_s, {u"mouseup"_s, u"1"_s});
    // The window manager follows the pointer from the first movement on, which starts the move.
    QTRY_VERIFY([&] {
        const QPoint moved = clientGeometry(m_window).topLeft() - m_outer.topLeft();
        return moved.x() >= 85 && moved.x() <= 100 && moved.y() >= 40 && moved.y() <= 50;
    }());
}

void tst_SkinWindow::windowMenu_data()
{
    // Where on the caption a person clicks, with which button, and where the window menu then opens:
    // below the icon, at the pointer, or not at all (empty).
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("opens");
    QTest::newRow("a click on the icon") << u"icon"_s << 1 << u"below the icon"_s;
    QTest::newRow("a right-click on the caption") << u"caption"_s << 3 << u"at the pointer"_s;
    QTest::newRow("a right-click on the icon") << u"icon"_s << 3 << u"at the pointer"_s;
    QTest::newRow("a right-click on a caption button") << u"close button"_s << 3 << QString();
}

void tst_SkinWindow::windowMenu()
{
    QFETCH(QString, place);
    QFETCH(int, button);
    QFETCH(QString, opens);
    QVERIFY(start());
    const int before = visibleWindows(*m_program);
    const QPoint at = place == u"icon"      ? captionIcon(m_outer)
                      : place == u"caption" ? QPoint(m_outer.center().x(), captionIcon(m_outer).y())
                                            : captionButton(m_outer, 0);
    click(at, button);
    if (opens.isEmpty()) {
        QTest::qWait(1000); // no menu may open (the button's hint comes, as after any rest on it)
        QVERIFY(shownMenu(*m_program, m_window).isNull());
        return;
    }
    Window menu;
    QTRY_VERIFY(!(menu = shownMenu(*m_program, m_window)).isNull());
    const QPoint belowIcon =
        m_outer.topLeft() + QPoint(skin::captionIconRect(builtSkin()).left(), builtSkin().captionHeight);
    QCOMPARE(clientGeometry(menu).topLeft(), opens == u"at the pointer" ? at : belowIcon);
    // The menu's picture, for a person to look at: once it is drawn.
    QTRY_VERIFY(isDrawn(screenshot().copy(clientGeometry(menu))));
    keepScreenshot(screenshot().copy(m_outer), u"skin-window-menu-"_s + place + u'-' + QString::number(button));
    key(u"Escape"_s);
    QTRY_COMPARE(visibleWindows(*m_program), before);
}

void tst_SkinWindow::windowMenuMovesByTheKeys_data()
{
    // The window manager, the keys after the menu's Move, and how far the window then stands from
    // where it stood: 8 of its pixels a step, Enter keeping the place and Esc putting it back.
    QTest::addColumn<QString>("windowManager");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QPoint>("moved");
    for (const QString &manager : {u"openbox"_s, u"xfwm4"_s}) {
        QTest::addRow("%s, Enter keeps the place", qPrintable(manager))
            << manager << u"Right Right Right Right Right Down Down Down Return"_s << QPoint(40, 24);
        QTest::addRow("%s, Esc puts the window back", qPrintable(manager))
            << manager << u"Left Left Up Escape"_s << QPoint(0, 0);
    }
}

void tst_SkinWindow::windowMenuMovesByTheKeys()
{
    QFETCH(QString, windowManager);
    QFETCH(QString, keys);
    QFETCH(QPoint, moved);
    VirtualDisplay display({.windowManager = windowManager});
    QVERIFY2(display.isValid(), qPrintable(u"a virtual X server with "_s + windowManager));
    QVERIFY(start());
    const QPoint before = clientGeometry(m_window).topLeft();
    // The menu by a right-click on the caption, and its Move by the keys, as a person goes.
    click(QPoint(m_outer.center().x(), captionIcon(m_outer).y()), 3);
    QTRY_VERIFY(!shownMenu(*m_program, m_window).isNull());
    key(u"Down"_s);
    key(u"Return"_s);
    QTRY_VERIFY(shownMenu(*m_program, m_window).isNull());
    const QStringList pressed = keys.split(u' ');
    for (const QString &step : pressed.first(pressed.size() - 1)) {
        const QPoint was = clientGeometry(m_window).topLeft();
        key(step);
        // Each step moves the window before the next key comes, as a person sees it go.
        QTRY_VERIFY(clientGeometry(m_window).topLeft() != was);
    }
    key(pressed.last());
    QTRY_COMPARE(clientGeometry(m_window).topLeft(), before + moved);
    // The move has ended: the keys are the window's again, and the place holds.
    key(u"Right"_s);
    QTest::qWait(500); // nothing may move it
    QCOMPARE(clientGeometry(m_window).topLeft(), before + moved);
    QCOMPARE(visibleWindows(*m_program), 1);
}

void tst_SkinWindow::doubleClickOnTheIconCloses()
{
    // As on a system caption: the first click opens the window menu, the second closes the window,
    // by the one way a window closes.
    QVERIFY(start());
    tool(u"xdotool"_s,
         {u"mousemove"_s, QString::number(captionIcon(m_outer).x()), QString::number(captionIcon(m_outer).y()),
          u"click"_s, u"--repeat"_s, u"2"_s, u"--delay"_s, u"150"_s, u"1"_s});
    QCOMPARE(m_program->waitForExit().value_or(-1), 0);
}

void tst_SkinWindow::captionButtonHint()
{
    QVERIFY(start());
    const int before = visibleWindows(*m_program);
    const QPoint close = captionButton(m_outer, 0);
    movePointer(close);
    // Not yet at half a second, shown after a second and a bit, gone after three and a half.
    QTest::qWait(500); // half of the hint's 1,000 ms: nothing is due yet
    QCOMPARE(visibleWindows(*m_program), before);
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(*m_program), before + 1, 1500);
    keepScreenshot(screenshot().copy(m_outer.adjusted(0, 0, 0, 60)), u"skin-caption-hint"_s);
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(*m_program), before, 3500);
}

void tst_SkinWindow::leavingCaptionButtonIntoAControl_data()
{
    QTest::addColumn<int>("restMs");
    QTest::addColumn<int>("windowsWhileResting");
    QTest::newRow("before its hint") << 500 << 1;
    QTest::newRow("while its hint shows") << 1600 << 2;
}

void tst_SkinWindow::leavingCaptionButtonIntoAControl()
{
    QFETCH(int, restMs);
    QFETCH(int, windowsWhileResting);
    QVERIFY(start(withAccessibility()));
    const QRect tab = placeOf(Role::PageTab, FirstTab);
    QVERIFY(!tab.isEmpty());
    const QPoint close = captionButton(m_outer, 0);
    // The button's face, beside its symbol.
    const QPoint face = close + QPoint(-7, -6);
    const QColor normal = screenshot().pixelColor(face);
    // The rest is timed from the move, not from a picture: a screenshot can take longer than the hint.
    movePointer(close);
    QTest::qWait(restMs);
    QCOMPARE(visibleWindows(*m_program), windowsWhileResting);
    QTRY_VERIFY(screenshot().pixelColor(face) != normal);

    // Into the tab row, onto a tab, which takes the pointer's movements for its own look: off the
    // button at once, the hint gone at the next step, and no hint afterwards.
    movePointer(tab.center());
    QTRY_COMPARE_WITH_TIMEOUT(screenshot().pixelColor(face), normal, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(*m_program), 1, 600);
    // Past when the hint would have come back (1,000 ms of rest on a button), had the count gone on.
    QTest::qWait(1500);
    QCOMPARE(visibleWindows(*m_program), 1);
    QCOMPARE(screenshot().pixelColor(face), normal);
}

void tst_SkinWindow::aboutTab()
{
    QVERIFY(start(withAccessibility()));
    const Control pageView = m_controls->pageView();
    QVERIFY2(pageView, pageView.why());
    const QRect view = pageView.extents();
    QVERIFY(click(m_controls->find(Role::PageTab, AboutTab)));
    // The maker and the site's host, shown once its tab is.
    const QString siteText = design::SiteName.toString() + u' ' + QUrl(identity::SiteBaseUrl.toString()).host();
    QRect siteName;
    QTRY_VERIFY(!(siteName = placeOf(Role::Label, siteText)).isEmpty());
    // The site's name stands on the face colour of the page, where the page view stood on the first tab.
    const auto showsText = [&](const QImage &shot) {
        for (int x = siteName.left(); x <= siteName.right(); ++x) {
            if (qGray(shot.pixel(x, siteName.center().y())) < 100)
                return true;
        }
        return false;
    };
    QImage shot;
    QTRY_VERIFY(showsText(shot = screenshot()) && shot.pixelColor(view.topLeft() + QPoint(1, 300)) == Face);
    keepScreenshot(shot.copy(m_outer), u"skin-about"_s);
}

void tst_SkinWindow::restsWhileThePointerIsAway_data()
{
    QTest::addColumn<int>("button"); // the caption button the pointer visits first; -1 for none
    QTest::addColumn<bool>("press");
    QTest::newRow("pointer away from the start") << -1 << false;
    QTest::newRow("after a hint, the pointer gone") << 0 << false;
    QTest::newRow("minimized, the pointer left where its button was") << 2 << true;
}

void tst_SkinWindow::restsWhileThePointerIsAway()
{
    QFETCH(int, button);
    QFETCH(bool, press);
    QVERIFY(start());
    if (button >= 0) {
        // The caption keeps its timing while the pointer is on it: the button's hint comes.
        const int before = visibleWindows(*m_program);
        movePointer(captionButton(m_outer, button));
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(*m_program), before + 1, 2000);
        if (press) {
            tool(u"xdotool"_s, {u"click"_s, u"1"_s});
            QTRY_COMPARE(visibleWindows(*m_program), 0);
        } else {
            movePointer(QPoint(5, 5));
            QTRY_COMPARE(visibleWindows(*m_program), before);
        }
    }
    // Each step of a timer that went on would wake the window thread four times a second.
    QVERIFY(comesToRest(m_program->pid()));
}

QTEST_GUILESS_MAIN(tst_SkinWindow)
#include "tst_skinwindow.moc"
