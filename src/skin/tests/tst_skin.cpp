// The skin on real windows: what it themes, what it leaves alone, and what a broken skin leaves.
#include "skin/skindata.h"
#include "skin/skinengine.h"
#include "skin/skinframe.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using skin::SkinData;

namespace {

QByteArray builtSkin()
{
    QFile file(QString::fromUtf8(QUELVARO_SKIN_FILE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QColor Face(237, 237, 237);
const QColor ListBorder(172, 168, 153);

// A window placed by hand, as the main window is: a list and two buttons, one of them tagged.
struct Window : QWidget
{
    Window()
    {
        setFixedSize(300, 200);
        list = new QListWidget(this);
        list->setGeometry(10, 10, 120, 150);
        list->addItems({u"one"_s, u"two"_s});
        button = new QPushButton(u"OK"_s, this);
        button->setGeometry(150, 10, 75, 25);
        tagged = new QPushButton(u"Tagged"_s, this);
        tagged->setGeometry(150, 50, 75, 25);
        tagged->setProperty("Tag", 99);
    }
    QListWidget *list;
    QPushButton *button;
    QPushButton *tagged;
};

skin::SkinFrame *frameOf(const QWidget *window)
{
    return window->findChild<skin::SkinFrame *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

class tst_Skin : public QObject
{
    Q_OBJECT

private slots:
    void brokenSkinLeavesTheSystemLook();
    void windowGetsFrameAndKeepsClientArea();
    void coloursAndBorders();
    void taggedControlsAndWindowsKeepTheSystemLook();
    void maximizeDoesNothingCloseCloses();
    void windowMenuOffersItsCommands();
    void messageBoxIsThemed();
    void focusedButtonShowsDottedRectangle_data();
    void focusedButtonShowsDottedRectangle();

private:
    void activate(bool on);
    std::unique_ptr<QObject> m_owner;
    SkinData *m_skin = nullptr;
};

void tst_Skin::activate(bool on)
{
    m_owner = std::make_unique<QObject>();
    m_skin = on ? new SkinData(m_owner.get(), builtSkin(), SkinData::Settings()) : nullptr;
}

void tst_Skin::brokenSkinLeavesTheSystemLook()
{
    m_owner = std::make_unique<QObject>();
    auto *broken = new SkinData(m_owner.get(), QByteArray("QVSKIN\0\1garbage", 15), SkinData::Settings());
    QVERIFY(!broken->Active());
    QVERIFY(!broken->error().isEmpty());

    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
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
    QCOMPARE(window.size(), QSize(308, 232));
    QCOMPARE(window.contentsRect(), QRect(4, 28, 300, 200));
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
    const QImage shown = window.grab().toImage();
    // The face colour in the client area, the list's two border lines.
    QCOMPARE(shown.pixelColor(4 + 140, 28 + 180), Face);
    const QPoint list = window.list->geometry().topLeft();
    QCOMPARE(shown.pixelColor(list + QPoint(0, 60)), ListBorder);
    QCOMPARE(shown.pixelColor(list + QPoint(1, 60)), Face);
    QVERIFY(shown.pixelColor(list + QPoint(2, 60)) != Face);
    QCOMPARE(window.palette().color(QPalette::Highlight), QColor(176, 0, 0));
    // The caption strip is olive gold: more red and green than blue.
    const QColor caption = shown.pixelColor(150, 14);
    QVERIFY2(caption.red() > caption.blue() + 60 && caption.green() > caption.blue() + 40, qPrintable(caption.name()));
}

void tst_Skin::taggedControlsAndWindowsKeepTheSystemLook()
{
    activate(true);
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.button->style() != QApplication::style());
    QCOMPARE(window.tagged->style(), QApplication::style());
    QCOMPARE(window.tagged->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));

    Window taggedWindow;
    taggedWindow.setProperty("Tag", 99);
    taggedWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&taggedWindow));
    QVERIFY(!skin::SkinEngine::isThemed(&taggedWindow));
    QCOMPARE(taggedWindow.size(), QSize(300, 200));
    QCOMPARE(taggedWindow.button->style(), QApplication::style());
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
    QVERIFY(window.rect().contains(maximize));
    QTest::mouseClick(&window, Qt::LeftButton, {}, maximize.center());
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
    QTest::mouseClick(&window, Qt::LeftButton, {}, frameOf(&window)->iconRect().center());
    QMenu *menu = frameOf(&window)->windowMenu();
    QTRY_VERIFY(menu->isVisible());
    QStringList items, enabled;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        items.append(action->text().section(u'\t', 0, 0));
        if (action->isEnabled())
            enabled.append(items.last());
    }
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
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        themed = skin::SkinEngine::isThemed(box);
        contents = box->contentsRect();
        // For a person to look at after the run.
        QDir().mkpath(u"screenshots"_s);
        box->grab().save(u"screenshots/skin-error-box.png"_s);
        box->accept();
    });
    QMessageBox box(QMessageBox::Critical, u"Quelvaro"_s, u"Something went wrong."_s, QMessageBox::Ok);
    box.exec();
    QVERIFY(themed);
    QCOMPARE(contents.topLeft(), QPoint(4, 28));
}

void tst_Skin::focusedButtonShowsDottedRectangle_data()
{
    QTest::addColumn<bool>("noFocusRect");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("dotted");
    QTest::newRow("focused") << false << true << true;
    QTest::newRow("not focused") << false << false << false;
    QTest::newRow("focused, focus rectangles off") << true << true << false;
}

void tst_Skin::focusedButtonShowsDottedRectangle()
{
    QFETCH(bool, noFocusRect);
    QFETCH(bool, focused);
    QFETCH(bool, dotted);
    m_owner = std::make_unique<QObject>();
    SkinData::Settings settings;
    if (noFocusRect)
        settings.options |= SkinData::xoNoFocusRect;
    new SkinData(m_owner.get(), builtSkin(), settings);
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    (focused ? window.button : window.tagged)->setFocus(Qt::TabFocusReason);

    // Along the rectangle's top edge, 3 pixels in: every other pixel dark, the rest the face.
    const QImage button = window.button->grab().toImage();
    int dark = 0, changes = 0;
    for (int x = 4; x < button.width() - 4; ++x) {
        const bool isDark = qGray(button.pixel(x, 3)) < 100;
        dark += isDark;
        changes += isDark != (qGray(button.pixel(x - 1, 3)) < 100);
    }
    const int span = button.width() - 8;
    if (dotted) {
        QVERIFY2(dark >= span / 2 - 1 && changes >= span - 2,
                 qPrintable(u"%1 dark, %2 changes"_s.arg(dark).arg(changes)));
    } else {
        QCOMPARE(dark, 0);
    }
}

QTEST_MAIN(tst_Skin)
#include "tst_skin.moc"
