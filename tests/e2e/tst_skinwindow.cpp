// The themed window of the real program, looked at on a real X server.
#include "desktop.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desktop;

namespace {

const QColor Face(237, 237, 237);
const QColor ListBorder(172, 168, 153);

// Caption buttons from the right edge: close, maximize, minimize, 21 wide with 2 between, 5 in.
QPoint captionButton(const QRect &window, int index)
{
    return {window.right() - 5 - index * 23 - 10, window.top() + 4 + 10};
}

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

} // namespace

class tst_SkinWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void frameSizeAndOutline();
    void coloursOfTheClientArea();
    void buttonLooks();
    void tabRowShowsTheFocus();
    void captionButtons();
    void captionDragMovesTheWindow();
    void windowMenu();
    void captionButtonHint();
    void leavingCaptionButtonIntoAControl_data();
    void leavingCaptionButtonIntoAControl();
    void aboutTab();

private:
    std::unique_ptr<Program> m_program;
    Window m_window;
    QRect m_outer;
    QRect m_client;
};

void tst_SkinWindow::init()
{
    m_program = std::make_unique<Program>();
    QVERIFY(m_program->start());
    m_window = m_program->waitForWindow();
    QVERIFY(!m_window.isNull());
    activate(m_window);
    m_outer = clientGeometry(m_window);
    m_client = clientArea(m_window);
    // Away from the window, so that nothing shows a look under the pointer unasked.
    movePointer(QPoint(5, 5));
    QTest::qWait(300);
}

void tst_SkinWindow::cleanup()
{
    m_program.reset();
}

void tst_SkinWindow::frameSizeAndOutline()
{
    QCOMPARE(m_outer.size(), QSize(854, 551));
    QCOMPARE(m_client.size(), QSize(846, 519));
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
    const QImage shot = screenshot();
    // Between the list and the page view, and under the tab row: the face colour.
    QCOMPARE(shot.pixelColor(m_client.topLeft() + QPoint(196, 200)), Face);
    QCOMPARE(shot.pixelColor(m_client.topLeft() + QPoint(500, 480)), Face);
    // The list's border: one line of its own colour, one of the face colour inside.
    QCOMPARE(shot.pixelColor(m_client.topLeft() + QPoint(0, 37 + 200)), ListBorder);
    QCOMPARE(shot.pixelColor(m_client.topLeft() + QPoint(1, 37 + 200)), Face);
    // The page view before the first page shows the face colour too.
    QTest::qWait(500);
    QCOMPARE(screenshot().pixelColor(m_client.topLeft() + QPoint(500, 200)), Face);
}

void tst_SkinWindow::buttonLooks()
{
    const QRect exit(m_client.topLeft() + QPoint(763, 469), QSize(75, 25));
    const QRect update(m_client.topLeft() + QPoint(673, 469), QSize(75, 25));
    // The Exit button has the focus: edged in red, with a dotted rectangle inside.
    const QImage start = screenshot();
    keepScreenshot(start.copy(exit.adjusted(-4, -4, 4, 4)), u"skin-button-focus"_s);
    QVERIFY(edgeHas(start, exit, isRed));
    QVERIFY(hasDottedLine(start, exit));
    QVERIFY(!hasDottedLine(start, update));
    // The update button under the pointer: edged in orange; the Exit button is not.
    movePointer(update.center());
    QTest::qWait(400);
    const QImage hover = screenshot();
    keepScreenshot(hover.copy(m_outer), u"skin-button-hover"_s);
    QVERIFY(edgeHas(hover, update, isOrange));
    QVERIFY(!edgeHas(hover, exit, isOrange));
    // Under the pointer, the focused button keeps its dotted rectangle.
    movePointer(exit.center());
    QTest::qWait(400);
    const QImage focusedHover = screenshot();
    QVERIFY(edgeHas(focusedHover, exit, isOrange));
    QVERIFY(hasDottedLine(focusedHover, exit));
}

void tst_SkinWindow::tabRowShowsTheFocus()
{
    const QRect tabRow(m_client.topLeft(), QSize(300, 37));
    key(u"Tab"_s); // from the Exit button to the update button
    QTest::qWait(300);
    const QImage before = screenshot().copy(tabRow);
    QVERIFY(!hasDottedLine(before, before.rect()));
    key(u"Tab"_s); // on to the tab row
    QTest::qWait(300);
    const QImage after = screenshot().copy(tabRow);
    keepScreenshot(after, u"skin-tab-focus"_s);
    QVERIFY(after != before);
    QVERIFY(hasDottedLine(after, after.rect()));
}

void tst_SkinWindow::captionButtons()
{
    // Maximize is there and does nothing.
    click(captionButton(m_outer, 1));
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
    const QPoint grip = m_outer.topLeft() + QPoint(300, 14);
    tool(u"xdotool"_s, {u"mousemove"_s, QString::number(grip.x()), QString::number(grip.y()), u"mousedown"_s, u"1"_s});
    for (int step = 1; step <= 10; ++step) {
        tool(u"xdotool"_s,
             {u"mousemove"_s, QString::number(grip.x() + 10 * step), QString::number(grip.y() + 5 * step)});
        QTest::qWait(30);
    }
    tool(u"xdotool"_s, {u"mouseup"_s, u"1"_s});
    // The window manager follows the pointer from the first movement on, which starts the move.
    QTRY_VERIFY([&] {
        const QPoint moved = clientGeometry(m_window).topLeft() - m_outer.topLeft();
        return moved.x() >= 85 && moved.x() <= 100 && moved.y() >= 40 && moved.y() <= 50;
    }());
}

void tst_SkinWindow::windowMenu()
{
    const int before = visibleWindows(*m_program);
    click(m_outer.topLeft() + QPoint(14, 14)); // the icon
    QTRY_COMPARE(visibleWindows(*m_program), before + 1);
    QTest::qWait(300);
    keepScreenshot(screenshot().copy(m_outer.adjusted(0, 0, 0, 0)), u"skin-window-menu"_s);
    key(u"Escape"_s);
    QTRY_COMPARE(visibleWindows(*m_program), before);
}

void tst_SkinWindow::captionButtonHint()
{
    const int before = visibleWindows(*m_program);
    const QPoint close = captionButton(m_outer, 0);
    movePointer(close);
    // Not yet at half a second, shown after a second and a bit, gone after three and a half.
    QTest::qWait(500);
    QCOMPARE(visibleWindows(*m_program), before);
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(*m_program), before + 1, 1500);
    keepScreenshot(screenshot().copy(m_outer.adjusted(0, 0, 0, 60)), u"skin-caption-hint"_s);
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(*m_program), before, 3500);
}

void tst_SkinWindow::leavingCaptionButtonIntoAControl_data()
{
    QTest::addColumn<int>("restMs");
    QTest::newRow("before its hint") << 500;
    QTest::newRow("while its hint shows") << 1600;
}

void tst_SkinWindow::leavingCaptionButtonIntoAControl()
{
    QFETCH(int, restMs);
    const QPoint close = captionButton(m_outer, 0);
    // The button's face, beside its symbol.
    const QPoint face = close + QPoint(-7, -6);
    const QColor normal = screenshot().pixelColor(face);
    QElapsedTimer rested;
    movePointer(close);
    rested.start();
    QTRY_VERIFY(screenshot().pixelColor(face) != normal);
    QTest::qWait(int(std::max<qint64>(0, restMs - rested.elapsed())));
    QCOMPARE(visibleWindows(*m_program), restMs >= 1000 ? 2 : 1);

    // Into the tab row, onto a tab, which takes the pointer's movements for its own look: off the
    // button at once, the hint gone at the next step, and no hint afterwards.
    movePointer(m_client.topLeft() + QPoint(40, 18));
    QTRY_COMPARE_WITH_TIMEOUT(screenshot().pixelColor(face), normal, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(*m_program), 1, 600);
    QTest::qWait(1500);
    QCOMPARE(visibleWindows(*m_program), 1);
    QCOMPARE(screenshot().pixelColor(face), normal);
}

void tst_SkinWindow::aboutTab()
{
    click(m_client.topLeft() + QPoint(110, 18)); // the second tab button
    QTest::qWait(400);
    const QImage shot = screenshot();
    keepScreenshot(shot.copy(m_outer), u"skin-about"_s);
    // The site's name stands on the face colour of the page.
    bool text = false;
    for (int x = 312; x < 476 && !text; ++x)
        text = qGray(shot.pixel(m_client.topLeft() + QPoint(x, 37 + 144 + 9))) < 100;
    QVERIFY(text);
    QCOMPARE(shot.pixelColor(m_client.topLeft() + QPoint(200, 37 + 300)), Face);
}

QTEST_GUILESS_MAIN(tst_SkinWindow)
#include "tst_skinwindow.moc"
