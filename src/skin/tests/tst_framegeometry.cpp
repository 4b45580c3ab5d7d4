// Where the frame puts its parts: the built skin against the design's frame, and the places against
// measures of every kind.
#include "builtskin.h"
#include "designvalues.h"
#include "skin/framegeometry.h"

#include <QTest>

namespace {

// Sets six measures and no images; the places under test are worked out from these numbers.
skin::Skin measures(int border, int captionHeight, QSize button, int spacing, int top, int right)
{
    skin::Skin skin;
    skin.border = border;
    skin.captionHeight = captionHeight;
    skin.captionButtonSize = button;
    skin.captionButtonSpacing = spacing;
    skin.captionButtonTop = top;
    skin.captionButtonRight = right;
    return skin;
}

} // namespace

// Makes the type known to Qt's meta-type system, through which the data columns and QFETCH carry a
// Skin.
Q_DECLARE_METATYPE(skin::Skin)

class tst_FrameGeometry : public QObject
{
    Q_OBJECT

private slots:
    void builtSkinFramesTheDesignsWindow();
    void placesFollowTheMeasures_data();
    void placesFollowTheMeasures();
};

void tst_FrameGeometry::builtSkinFramesTheDesignsWindow()
{
    const skin::Skin &skin = builtSkin();
    QCOMPARE(skin::frameMargins(skin), QMargins(design::Border, design::CaptionHeight, design::Border, design::Border));
    QCOMPARE(skin::outerSize(skin, design::ClientSize), design::OuterSize);
    QCOMPARE(skin::captionRect(skin, design::OuterSize.width()),
             QRect(0, 0, design::OuterSize.width(), design::CaptionHeight));
    // The buttons and the icon lie inside the caption strip, the buttons side by side without overlap.
    const QRect strip = skin::captionRect(skin, design::OuterSize.width())
                            .marginsRemoved(QMargins(design::Border, 0, design::Border, 0));
    const QRect icon = skin::captionIconRect(skin);
    QVERIFY(strip.contains(icon));
    QRect previous = icon;
    // Place 0 is the rightmost button, so counting down from 2 walks from left to right, starting
    // at the icon. Each button must begin past the right edge of the one before it.
    for (int place = 2; place >= 0; --place) {
        const QRect button = skin::captionButtonRect(skin, design::OuterSize.width(), place);
        QVERIFY2(strip.contains(button), qPrintable(QString::number(place)));
        QVERIFY2(button.left() > previous.right(), qPrintable(QString::number(place)));
        previous = button;
    }
}

void tst_FrameGeometry::placesFollowTheMeasures_data()
{
    QTest::addColumn<skin::Skin>("skin");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("rightmost");
    QTest::addColumn<QRect>("third");
    QTest::addColumn<QRect>("icon");

    // Outer size: 846 + 4 + 4 = 854 and 519 + 28 + 4 = 551. The rightmost button starts at 854 - 5
    // - 21 = 828, the third two steps of 21 + 2 further left, at 782. The icon stands 2 pixels in
    // from the border and centred in the caption: (28 - 16) / 2 = 6.
    QTest::newRow("the built skin's measures")
        << measures(4, 28, {21, 21}, 2, 4, 5) << QSize(846, 519) << QSize(854, 551) << QRect(828, 4, 21, 21)
        << QRect(782, 4, 21, 21) << QRect(6, 6, 16, 16);
    // With no spacing a step is the button's width alone: 102 - 2 - 10 = 90, and 90 - 2 * 10 = 70.
    QTest::newRow("thin frame, small buttons, no spacing")
        << measures(1, 20, {10, 8}, 0, 3, 2) << QSize(100, 50) << QSize(102, 71) << QRect(90, 3, 10, 8)
        << QRect(70, 3, 10, 8) << QRect(3, 2, 16, 16);
    // Centring still holds when the icon is the taller one: (10 - 16) / 2 = -3, so it begins above
    // the window's top edge.
    QTest::newRow("caption lower than the icon") << measures(0, 10, {8, 8}, 3, 1, 0) << QSize(60, 40) << QSize(60, 50)
                                                 << QRect(52, 1, 8, 8) << QRect(30, 1, 8, 8) << QRect(2, -3, 16, 16);
}

void tst_FrameGeometry::placesFollowTheMeasures()
{
    QFETCH(skin::Skin, skin);
    QFETCH(QSize, client);
    QFETCH(QSize, outer);
    QFETCH(QRect, rightmost);
    QFETCH(QRect, third);
    QFETCH(QRect, icon);
    QCOMPARE(skin::outerSize(skin, client), outer);
    // Taking the margins off the outer size must give back the client size, which ties
    // frameMargins to outerSize.
    QCOMPARE(QRect(QPoint(), outer).marginsRemoved(skin::frameMargins(skin)).size(), client);
    QCOMPARE(skin::captionButtonRect(skin, outer.width(), 0), rightmost);
    QCOMPARE(skin::captionButtonRect(skin, outer.width(), 2), third);
    QCOMPARE(skin::captionIconRect(skin), icon);
}

QTEST_APPLESS_MAIN(tst_FrameGeometry)
#include "tst_framegeometry.moc"
