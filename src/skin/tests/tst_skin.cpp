// The skin on real windows: what it themes, what it leaves alone, and what a broken skin leaves.
#include "guitestmain.h"
#include "skin/skindata.h"
#include "skin/skinpack.h"
#include "skinengine.h"
#include "skinframe.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using skin::SkinData;

namespace {

// The values the built skin's description gives; the pixel tests compare what is drawn with them
// exactly.
const QColor Face(237, 237, 237);
const QColor ListBorder(172, 168, 153);

// A window placed by hand, as the main window is: a list and two buttons, one of them tagged.
struct Window : QWidget
{
    // Fixed places let the tests state pixel positions outright. Nothing here asks for a theme:
    // the window is an ordinary one, and the skin has to find it when it is shown.
    Window()
    {
        setFixedSize(300, 200);
        list = new QListWidget(this);
        list->setGeometry(10, 10, 120, 150);
        list->addItems({u"one"_s, u"two"_s});
        button = new QPushButton(u"OK"_s, this);
        // The object names are what the focus test uses to look up the button that gets the focus.
        button->setObjectName(u"button"_s);
        button->setGeometry(150, 10, 75, 25);
        tagged = new QPushButton(u"Tagged"_s, this);
        tagged->setObjectName(u"tagged"_s);
        tagged->setGeometry(150, 50, 75, 25);
        // The tests expect a control with this property value to keep the system's look. It is set
        // before the window is shown, so it is there when the skin first meets the control.
        tagged->setProperty("Tag", 99);
    }
    // Children of the window, which deletes them.
    QListWidget *list;
    QPushButton *button;
    QPushButton *tagged;
};

// The built skin with one value of its description changed.
QByteArray skinWith(const QByteArray &key, const QByteArray &value)
{
    // A stream that does not unpack gives an empty list and so a pack without a description; the
    // tests that use this check Active() first and would stop there.
    QList<skin::PackEntry> entries = skin::unpack(SkinData::builtInSkinStream()).value_or(QList<skin::PackEntry>());
    for (skin::PackEntry &entry : entries) {
        if (entry.first != u"skin.ini")
            continue;
        QList<QByteArray> lines = entry.second.split('\n');
        for (QByteArray &line : lines) {
            // The '=' is part of the match so that a longer key with the same beginning is left
            // alone. The key is replaced in whichever sections have it, and a key that is not
            // found leaves the skin as built.
            if (line.startsWith(QByteArray(key + '=')))
                line = key + '=' + value;
        }
        entry.second = lines.join('\n');
    }
    return skin::pack(entries);
}

// The built skin with one pixel of its frame's image in the cut-out colour.
QByteArray skinWithCutOutAt(const QPoint &pixel)
{
    QList<skin::PackEntry> entries = skin::unpack(SkinData::builtInSkinStream()).value_or(QList<skin::PackEntry>());
    for (skin::PackEntry &entry : entries) {
        if (entry.first != u"frame.png")
            continue;
        // The image is decoded, changed by one pixel and written back over the entry's own bytes.
        // PNG loses nothing, so the other pixels stay as they were.
        QImage frame = QImage::fromData(entry.second, "PNG");
        frame.setPixelColor(pixel, QColor(255, 0, 255));
        // (The writer opens the buffer itself, emptied.)
        QBuffer buffer(&entry.second);
        frame.save(&buffer, "PNG");
    }
    return skin::pack(entries);
}

// Controls of the kinds that have inner parts: a list with a scroll bar, a tab control, a status bar with
// a panel; one set tagged, one not.
struct PartsWindow : QWidget
{
    struct Controls
    {
        QListWidget *list;
        QTabWidget *tabs;
        QStatusBar *bar;
        QLabel *panel;
        // The order matters: the test of tagged controls walks the tagged and the plain list side
        // by side and compares the parts at the same index.
        QList<QWidget *> parts() const { return {list->verticalScrollBar(), tabs->tabBar(), panel}; }
    };

    PartsWindow()
    {
        setFixedSize(400, 300);
        // Only the three outer controls get the tag, not the scroll bar, tab bar or panel inside
        // them. That is what lets a test see whether the parts follow the control they belong to.
        tagged = make(10);
        for (QWidget *control : {static_cast<QWidget *>(tagged.list), static_cast<QWidget *>(tagged.tabs),
                                 static_cast<QWidget *>(tagged.bar)})
            control->setProperty("Tag", 99);
        plain = make(200);
    }
    // Builds one set of controls from the given left edge. Fifty items do not fit in a height of
    // 80, so the list has a scroll bar with a range to move through, which the repaint test needs.
    Controls make(int left)
    {
        Controls c{new QListWidget(this), new QTabWidget(this), new QStatusBar(this), nullptr};
        c.list->setGeometry(left, 10, 120, 80);
        for (int i = 0; i < 50; ++i)
            c.list->addItem(QString::number(i));
        c.tabs->setGeometry(left, 100, 180, 80);
        c.tabs->addTab(new QWidget, u"one"_s);
        c.tabs->addTab(new QWidget, u"two"_s);
        c.bar->setGeometry(left, 200, 180, 19);
        c.panel = new QLabel(u"notice"_s, c.bar);
        // The stretch factor of 1 gives the panel the bar's spare width.
        c.bar->addWidget(c.panel, 1);
        return c;
    }
    Controls tagged, plain;
};

skin::SkinFrame *frameOf(const QWidget *window)
{
    // The frame is a direct child of the window it belongs to. Looking no deeper keeps a frame
    // further down from being taken for it; a window without a frame gives null.
    return window->findChild<skin::SkinFrame *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

class tst_Skin : public QObject
{
    Q_OBJECT

private slots:
    // Each test makes the skin it needs; none outlives its test.
    void cleanup() { m_owner.reset(); }
    void brokenSkinLeavesTheSystemLook();
    void windowGetsFrameAndKeepsClientArea();
    void coloursAndBorders();
    void taggedControlsAndWindowsKeepTheSystemLook();
    void taggedControlKeepsItsPartsToo();
    void controlKindsFollowTheSettings();
    void onlyTheOwnersWindowWhenSoSet();
    void statusPanelTextStandsTwoPixelsIn();
    void cutOutPixelsLeaveTheOutline();
    void cornersFollowTheSkinsRadius_data();
    void cornersFollowTheSkinsRadius();
    void maximizeDoesNothingCloseCloses();
    void windowMenuOffersItsCommands();
    void messageBoxIsThemed();
    void focusedButtonShowsDottedRectangle_data();
    void focusedButtonShowsDottedRectangle();
    void repaintsLeaveNothingInTheCache();

private:
    // Starts a skin with the stored settings, or none when `on` is false. Call it before showing
    // the windows under test. Tests that need other settings or another skin stream fill m_owner
    // themselves.
    void activate(bool on);
    // Parent of the SkinData in most tests; resetting it deletes the skin, so the next test starts
    // without one.
    std::unique_ptr<QObject> m_owner;
    // Belongs to m_owner and is set only by activate(), so it may be used only in a test that has
    // called it, and not after cleanup().
    SkinData *m_skin = nullptr;
};

void tst_Skin::activate(bool on)
{
    m_owner = std::make_unique<QObject>();
    m_skin = on ? new SkinData(m_owner.get(), SkinData::builtInSkinStream(), SkinData::Settings()) : nullptr;
}

void tst_Skin::brokenSkinLeavesTheSystemLook()
{
    m_owner = std::make_unique<QObject>();
    // The length is given because the bytes hold a zero after the sixth character, where a plain C
    // string would end: 6 + 2 + 7 = 15.
    auto *broken = new SkinData(m_owner.get(), QByteArray("QVSKIN\0\1garbage", 15), SkinData::Settings());
    QVERIFY(!broken->Active());
    QVERIFY(!broken->error().isEmpty());

    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A skin that could not be read must leave the window wholly alone: no frame, the system's
    // title bar, the size it asked for and the application's own style on its controls.
    QVERIFY(!skin::SkinEngine::isThemed(&window));
    QVERIFY(!(window.windowFlags() & Qt::FramelessWindowHint));
    QCOMPARE(window.size(), QSize(300, 200));
    QCOMPARE(window.button->style(), QApplication::style());
}

void tst_Skin::windowGetsFrameAndKeepsClientArea()
{
    activate(true);
    QVERIFY(m_skin->Active());
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(skin::SkinEngine::isThemed(&window));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    // The window grows by the frame so that the client area keeps its 300 by 200: 300 + 4 + 4 =
    // 308 and 200 + 28 + 4 = 232.
    QCOMPARE(window.size(), QSize(308, 232));
    QCOMPARE(window.contentsRect(), QRect(4, 28, 300, 200));
    // The controls move with the client area: the button set at 150, 10 now stands at 150 + 4, 10
    // + 28.
    QCOMPARE(window.button->geometry(), QRect(154, 38, 75, 25));
    // The upper corners are cut off; the lower ones are not.
    const QRegion outline = window.mask();
    QVERIFY(!outline.contains(QPoint(0, 0)));
    QVERIFY(!outline.contains(QPoint(307, 0)));
    QVERIFY(outline.contains(QPoint(4, 4)));
    QVERIFY(outline.contains(QPoint(0, 231)));
    QVERIFY(outline.contains(QPoint(307, 231)));
}

void tst_Skin::coloursAndBorders()
{
    activate(true);
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The grab covers the frame too, so client positions need 4 and 28 added. The point 140, 180
    // is bare face: right of the list, which ends before 130, and below it, which ends before 160.
    const QImage shown = window.grab().toImage();
    // The face colour in the client area, the list's two border lines.
    QCOMPARE(shown.pixelColor(4 + 140, 28 + 180), Face);
    // The list's geometry has already been moved by the frame, so nothing is added here. Sixty
    // pixels down, the left edge is clear of the corners. Column 0 is the border colour, column 1
    // the face, and column 2 must be something else, which fixes the border at two lines.
    const QPoint list = window.list->geometry().topLeft();
    QCOMPARE(shown.pixelColor(list + QPoint(0, 60)), ListBorder);
    QCOMPARE(shown.pixelColor(list + QPoint(1, 60)), Face);
    QVERIFY(shown.pixelColor(list + QPoint(2, 60)) != Face);
    QCOMPARE(window.palette().color(QPalette::Highlight), QColor(176, 0, 0));
    // The caption strip is olive gold: more red and green than blue.
    const QColor caption = shown.pixelColor(150, 14);
    // The point lies halfway down the 28 pixel caption. Only the distance between the channels is
    // checked, so the shading of the strip may change without breaking the test, but a grey or
    // blue strip would fail.
    QVERIFY2(caption.red() > caption.blue() + 60 && caption.green() > caption.blue() + 40, qPrintable(caption.name()));
}

void tst_Skin::taggedControlsAndWindowsKeepTheSystemLook()
{
    activate(true);
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The untagged button has to be themed first; otherwise the tagged one's system style would
    // prove nothing.
    QVERIFY(window.button->style() != QApplication::style());
    QCOMPARE(window.tagged->style(), QApplication::style());
    QCOMPARE(window.tagged->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));

    // A tag on the window itself leaves out the window and the controls in it: no frame, no
    // growth, and its untagged button keeps the system style.
    Window taggedWindow;
    taggedWindow.setProperty("Tag", 99);
    taggedWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&taggedWindow));
    QVERIFY(!skin::SkinEngine::isThemed(&taggedWindow));
    QCOMPARE(taggedWindow.size(), QSize(300, 200));
    QCOMPARE(taggedWindow.button->style(), QApplication::style());
}

void tst_Skin::taggedControlKeepsItsPartsToo()
{
    activate(true);
    PartsWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QWidget *> tagged = window.tagged.parts(), plain = window.plain.parts();
    for (qsizetype i = 0; i < tagged.size(); ++i) {
        QCOMPARE(tagged[i]->style(), QApplication::style());
        // The plain set's scroll bar and tab bar must share the list's skin style. The panel is a
        // label and is excepted here; its colour is compared further down instead.
        QVERIFY(plain[i]->style() == window.plain.list->style() || qobject_cast<QLabel *>(plain[i]));
    }
    QVERIFY(window.plain.list->style() != QApplication::style());
    // The tagged bar's panel is written as the system writes it, the themed one in the skin's black.
    QCOMPARE(window.tagged.panel->palette().color(QPalette::WindowText),
             QApplication::palette(window.tagged.panel).color(QPalette::WindowText));
    // -1 is the indent a QLabel starts with, so the tagged panel has not been given one.
    QCOMPARE(window.tagged.panel->indent(), -1);
    QCOMPARE(window.plain.panel->palette().color(QPalette::WindowText), QColor(Qt::black));
}

void tst_Skin::controlKindsFollowTheSettings()
{
    // Every kind but buttons and the window menu.
    m_owner = std::make_unique<QObject>();
    SkinData::Settings settings;
    // Takes two kinds out of the stored set and leaves the others as they are. The window itself
    // must still be framed, and the list still themed.
    settings.SkinControls &= ~SkinData::ControlKinds(SkinData::xcButton | SkinData::xcSystemMenu);
    new SkinData(m_owner.get(), SkinData::builtInSkinStream(), settings);
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(skin::SkinEngine::isThemed(&window));
    QCOMPARE(window.button->style(), QApplication::style());
    QVERIFY(window.list->style() != QApplication::style());
    // The window menu belongs to the frame but has a kind of its own in the settings, so it has to
    // come up in the system's style although the frame around it is the skin's.
    QMenu *menu = frameOf(&window)->windowMenu();
    menu->popup(window.mapToGlobal(QPoint(10, 30)));
    // Popping up may need the event loop to run, so the style is read only once the menu is
    // visible.
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->style(), QApplication::style());
    menu->close();
    // A popup menu of the window's own is still themed.
    QMenu popup(&window);
    popup.addAction(u"item"_s);
    popup.popup(window.mapToGlobal(QPoint(10, 30)));
    QTRY_VERIFY(popup.isVisible());
    QCOMPARE(popup.style(), window.list->style());
}

void tst_Skin::onlyTheOwnersWindowWhenSoSet()
{
    // The skin is a child of `owner` here, not of m_owner. The parent is what tells it which
    // window to theme, and it is deleted together with that window at the end of the test.
    Window owner, other;
    SkinData::Settings settings;
    settings.SkinFormtype = SkinData::sfOnlyThisForm;
    auto *data = new SkinData(&owner, SkinData::builtInSkinStream(), settings);
    QVERIFY(data->Active());
    owner.show();
    // Both windows are shown while the skin is active, so the only difference between them is
    // which one owns it.
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QVERIFY(skin::SkinEngine::isThemed(&owner));
    QVERIFY(!skin::SkinEngine::isThemed(&other));
    QCOMPARE(other.button->style(), QApplication::style());
}

void tst_Skin::statusPanelTextStandsTwoPixelsIn()
{
    activate(true);
    PartsWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Where the panel's text begins, from the bar's left edge.
    const QLabel *panel = window.plain.panel;
    // An indent below zero is the label's unset value and counts as no indent. The sum is then
    // mapped into the bar, so the 2 pixels include whatever room the bar itself leaves before the
    // panel.
    const int textLeft = panel->contentsRect().left() + std::max(panel->indent(), 0);
    QCOMPARE(panel->mapTo(window.plain.bar, QPoint(textLeft, 0)).x(), 2);
}

void tst_Skin::cutOutPixelsLeaveTheOutline()
{
    // A pixel of the frame's upper left corner, which the frame draws where it stands.
    m_owner = std::make_unique<QObject>();
    // The frame's upper left slice is 8 wide and 28 high in the built skin, so the pixel 5, 10 is
    // drawn unstretched and appears at 5, 10 in the window.
    auto *data = new SkinData(m_owner.get(), skinWithCutOutAt(QPoint(5, 10)), SkinData::Settings());
    QVERIFY2(data->Active(), qPrintable(data->error()));
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRegion outline = window.mask();
    // Exactly one pixel may go: its neighbours to the right and below must stay in the outline.
    QVERIFY(!outline.contains(QPoint(5, 10)));
    QVERIFY(outline.contains(QPoint(6, 10)));
    QVERIFY(outline.contains(QPoint(5, 11)));
    // The rounded corners go as well.
    QVERIFY(!outline.contains(QPoint(0, 0)));
}

void tst_Skin::cornersFollowTheSkinsRadius_data()
{
    QTest::addColumn<QByteArray>("radius");
    QTest::addColumn<QList<QPoint>>("cut");
    QTest::addColumn<QList<QPoint>>("kept");
    // The points fit a circle of that radius touching both edges, measured at pixel centres. For
    // radius 4 around 4, 4, the pixel 1, 0 is 2.5 and 3.5 away, about 4.3, and is cut; 2, 0 is 1.5
    // and 3.5 away, about 3.8, and stays.
    QTest::newRow("4, as built") << QByteArray("4") << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}}
                                 << QList<QPoint>{{1, 1}, {2, 0}, {0, 2}, {4, 0}};
    // On the diagonal with radius 8, pixel 1, 1 is about 9.2 from the centre and is cut, while 2,
    // 2 is about 7.8 and stays.
    QTest::newRow("8") << QByteArray("8") << QList<QPoint>{{0, 0}, {1, 1}, {3, 0}}
                       << QList<QPoint>{{2, 2}, {8, 0}, {0, 8}};
    // Radius 0 leaves the corner square, so there is nothing to list as cut.
    QTest::newRow("none") << QByteArray("0") << QList<QPoint>{} << QList<QPoint>{{0, 0}};
}

void tst_Skin::cornersFollowTheSkinsRadius()
{
    QFETCH(QByteArray, radius);
    QFETCH(QList<QPoint>, cut);
    QFETCH(QList<QPoint>, kept);
    m_owner = std::make_unique<QObject>();
    auto *data = new SkinData(m_owner.get(), skinWith("CornerRadius", radius), SkinData::Settings());
    QVERIFY2(data->Active(), qPrintable(data->error()));
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRegion outline = window.mask();
    // Each point is also checked mirrored on the last column, so one list of points covers both
    // upper corners.
    const int right = window.width() - 1;
    for (const QPoint &point : cut) {
        QVERIFY2(!outline.contains(point), qPrintable(u"%1,%2"_s.arg(point.x()).arg(point.y())));
        QVERIFY(!outline.contains(QPoint(right - point.x(), point.y())));
    }
    for (const QPoint &point : kept) {
        QVERIFY2(outline.contains(point), qPrintable(u"%1,%2"_s.arg(point.x()).arg(point.y())));
        QVERIFY(outline.contains(QPoint(right - point.x(), point.y())));
    }
    // The lower corners stay square.
    QVERIFY(outline.contains(QPoint(0, window.height() - 1)));
}

void tst_Skin::maximizeDoesNothingCloseCloses()
{
    activate(true);
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    skin::SkinFrame *frame = frameOf(&window);
    QVERIFY(frame);
    const QRect maximize = frame->buttonRect(skin::SkinFrame::Maximize);
    // The button must be there and lie within the window; a click elsewhere would change nothing
    // either and the test would pass for the wrong reason.
    QVERIFY(window.rect().contains(maximize));
    // The clicks go to the window itself, at the buttons' places in its own coordinates, since the
    // buttons are part of the frame and not widgets the test could click.
    QTest::mouseClick(&window, Qt::LeftButton, {}, maximize.center());
    // Neither the state nor the size may change. The size is the framed one, 308 by 232.
    QCOMPARE(window.windowState(), Qt::WindowNoState);
    QCOMPARE(window.size(), QSize(308, 232));
    QTest::mouseClick(&window, Qt::LeftButton, {}, frame->buttonRect(skin::SkinFrame::Close).center());
    QVERIFY(!window.isVisible());
}

void tst_Skin::windowMenuOffersItsCommands()
{
    activate(true);
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A click on the caption's icon opens the menu, the same one windowMenu() hands out.
    QTest::mouseClick(&window, Qt::LeftButton, {}, frameOf(&window)->iconRect().center());
    QMenu *menu = frameOf(&window)->windowMenu();
    QTRY_VERIFY(menu->isVisible());
    QStringList items, enabled;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // An action's text may carry its shortcut after a tab; only the part before it is
        // compared.
        items.append(action->text().section(u'\t', 0, 0));
        if (action->isEnabled())
            enabled.append(items.last());
    }
    // Restore and Maximize are listed but disabled, in keeping with the maximize button that does
    // nothing.
    QCOMPARE(items, (QStringList{u"Restore"_s, u"Move"_s, u"Minimize"_s, u"Maximize"_s, u"Close"_s}));
    QCOMPARE(enabled, (QStringList{u"Move"_s, u"Minimize"_s, u"Close"_s}));
    // The menu is themed like the window.
    QCOMPARE(menu->style(), window.button->style());
    menu->close();
}

void tst_Skin::messageBoxIsThemed()
{
    activate(true);
    bool themed = false;
    QRect contents;
    QStringList menuItems;
    // Each value starts as the opposite of what is expected, so the test fails if the timer's
    // function never gets to fill them in.
    bool minimize = true, maximize = true, close = false;
    // exec() does not return until the box is closed, so the box is examined from a timer that
    // fires inside its event loop. The findings are only stored here and checked afterwards: a
    // failing check in this function would leave it before the box is closed.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        themed = skin::SkinEngine::isThemed(box);
        contents = box->contentsRect();
        // A modal box offers nothing that would hide it: the close button, and Move and Close.
        skin::SkinFrame *frame = frameOf(box);
        // A button the frame does not offer has a null rectangle.
        minimize = !frame->buttonRect(skin::SkinFrame::Minimize).isNull();
        maximize = !frame->buttonRect(skin::SkinFrame::Maximize).isNull();
        close = box->rect().contains(frame->buttonRect(skin::SkinFrame::Close));
        for (const QAction *action : frame->windowMenu()->actions()) {
            if (!action->isSeparator())
                menuItems.append(action->text().section(u'\t', 0, 0));
        }
        // For a person to look at after the run.
        QDir().mkpath(u"screenshots"_s);
        box->grab().save(u"screenshots/skin-error-box.png"_s);
        // Ends exec(), so it has to come after everything that looks at the box.
        box->accept();
    });
    QMessageBox box(QMessageBox::Critical, u"Quelvaro"_s, u"Something went wrong."_s, QMessageBox::Ok);
    box.exec();
    QVERIFY(themed);
    QCOMPARE(contents.topLeft(), QPoint(4, 28));
    QVERIFY(close);
    QVERIFY(!minimize);
    QVERIFY(!maximize);
    QCOMPARE(menuItems, (QStringList{u"Move"_s, u"Close"_s}));
}

void tst_Skin::focusedButtonShowsDottedRectangle_data()
{
    QTest::addColumn<SkinData::OptionSet>("options");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("dotted");
    // The options a new Settings starts with. The first two rows use them as they are, and the
    // third adds one flag to them.
    const SkinData::OptionSet stored = SkinData::Settings().Options;
    QTest::newRow("focused") << stored << u"button"_s << true;
    // The picture is taken of `button` in every row. Here the focus goes to the other button, so
    // the one looked at must show no dots.
    QTest::newRow("not focused") << stored << u"tagged"_s << false;
    QTest::newRow("focused, focus rectangles off") << (stored | SkinData::xoNoFocusRect) << u"button"_s << false;
}

void tst_Skin::focusedButtonShowsDottedRectangle()
{
    QFETCH(SkinData::OptionSet, options);
    QFETCH(QString, focused);
    QFETCH(bool, dotted);
    m_owner = std::make_unique<QObject>();
    SkinData::Settings settings;
    settings.Options = options;
    new SkinData(m_owner.get(), SkinData::builtInSkinStream(), settings);
    Window window;
    window.show();
    // Being exposed is not enough here: a widget only gets the keyboard focus once its window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *focus = window.findChild<QPushButton *>(focused);
    QVERIFY(focus);
    // The focus is given as the Tab key would give it, as a style may treat that differently from
    // a click.
    focus->setFocus(Qt::TabFocusReason);

    // Along the rectangle's top edge, 3 pixels in: every other pixel dark, the rest the face.
    const QImage button = window.button->grab().toImage();
    int dark = 0, changes = 0;
    // Counts the dark pixels and the changes between neighbours on row 3. Four pixels are left out
    // at either end, so the look back at x - 1 still falls on the row's dotted part.
    for (int x = 4; x < button.width() - 4; ++x) {
        const bool isDark = qGray(button.pixel(x, 3)) < 100;
        dark += isDark;
        changes += isDark != (qGray(button.pixel(x - 1, 3)) < 100);
    }
    // For a width of 75 the span is 67 pixels: a dotted line has at least 32 dark ones and at
    // least 65 changes. Asking for the changes as well tells dots from a solid line, which would
    // have the dark pixels but hardly a change.
    const int span = button.width() - 8;
    QCOMPARE(dark >= span / 2 - 1, dotted);
    QCOMPARE(changes >= span - 2, dotted);
    // Without the rectangle not even one dark pixel is allowed, so a line drawn in part fails as
    // well.
    QCOMPARE(dark == 0, !dotted);
}

void tst_Skin::repaintsLeaveNothingInTheCache()
{
    // What the base style draws it caches under the palette's key: a palette made anew for each repaint
    // left another copy of the arrows there every time a scroll bar was drawn, with no end. In a small
    // cache an entry put in first is then pushed out.
    m_owner = std::make_unique<QObject>();
    new SkinData(m_owner.get(), SkinData::builtInSkinStream(), SkinData::Settings());
    PartsWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScrollBar *bar = window.plain.list->verticalScrollBar();
    // Added after the window was shown, so it needs its own show().
    QPushButton button(u"OK"_s, &window);
    button.setGeometry(200, 250, 75, 25);
    button.show();
    const int limit = QPixmapCache::cacheLimit();
    // The limit holds for the whole application. The guard puts it back even when a check fails
    // and leaves the function early.
    const auto restore = qScopeGuard([limit] { QPixmapCache::setCacheLimit(limit); });
    // In kilobytes: small enough for a few hundred leftover images to push out the first entry.
    QPixmapCache::setCacheLimit(64);
    const QPixmapCache::Key first = QPixmapCache::insert(QPixmap(8, 8));
    for (int i = 0; i < 300; ++i) {
        // The remainder keeps the value between 0 and the maximum, and moving the slider makes
        // each drawing differ from the last.
        bar->setValue(i % (bar->maximum() + 1));
        bar->grab();
        button.grab();
    }
    QPixmap found;
    // The entry is found only if nothing has pushed it out, so the drawings have not kept filling
    // the cache.
    QVERIFY(QPixmapCache::find(first, &found));
}

QUELVARO_GUI_TEST_MAIN(tst_Skin)
#include "tst_skin.moc"
