// The window's geometry rules: the scaling arithmetic, the desktop centring, the outer size it trusts.
#include "ui/formgeometry.h"

#include <QTest>

class tst_FormGeometry : public QObject
{
    Q_OBJECT

private slots:
    void scaleRect_data();
    void scaleRect();
    void windowScale_data();
    void windowScale();
    void fittingScale_data();
    void fittingScale();
    void desktopCentre_data();
    void desktopCentre();
    void outerSize_data();
    void outerSize();
};

void tst_FormGeometry::desktopCentre_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("one screen") << QSize(848, 540) << QRect(0, 0, 1280, 800) << QPoint(216, 130);
    QTest::newRow("odd sizes round down") << QSize(855, 551) << QRect(0, 0, 1281, 801) << QPoint(213, 125);
    // The height fits halving each size first and then subtracting: 1080 / 2 - 551 / 2 is 540 -
    // 275 = 265. Halving the difference of 529 in integers would give 264.
    QTest::newRow("two screens side by side") << QSize(854, 551) << QRect(0, 0, 3840, 1080) << QPoint(1493, 265);
    // Places are in desktop coordinates, so a negative one is valid: -1920 + 1920 - 427 = -427.
    QTest::newRow("screen left of the primary") << QSize(854, 551) << QRect(-1920, 0, 3840, 1080) << QPoint(-427, 265);
    QTest::newRow("desktop smaller than the window") << QSize(854, 551) << QRect(0, 0, 800, 480) << QPoint(0, 0);
    // The limit is the desktop's own top left corner, not 0. Centring would give x = -100 + 400 -
    // 427 = -127, which is held at -100.
    QTest::newRow("smaller and offset") << QSize(854, 551) << QRect(-100, -50, 800, 480) << QPoint(-100, -50);
}

void tst_FormGeometry::desktopCentre()
{
    QFETCH(QSize, outer);
    QFETCH(QRect, desktop);
    QFETCH(QPoint, place);
    QCOMPARE(formgeometry::desktopCenter(outer, desktop), place);
}

void tst_FormGeometry::outerSize_data()
{
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("outer");
    const QRect client(213, 125, 854, 551);
    QTest::newRow("no frame") << client << client << QSize(854, 551);
    // One pixel on either side makes 854 + 2 = 856; 20 above and 1 below make 551 + 21 = 572.
    QTest::newRow("a frame round it") << client << client.adjusted(-1, -20, 1, 1) << QSize(856, 572);
    // A window manager that has just made its frame window and not yet sized it.
    QTest::newRow("frame not built yet") << client << QRect(213, 125, 1, 1) << QSize();
    QTest::newRow("frame smaller than the window") << client << client.adjusted(0, 0, -8, -32) << QSize();
    // The size alone would pass here. The frame is refused because it does not enclose the client
    // rectangle.
    QTest::newRow("frame elsewhere") << client << QRect(0, 0, 854, 551) << QSize();
}

void tst_FormGeometry::outerSize()
{
    QFETCH(QRect, client);
    QFETCH(QRect, frame);
    QFETCH(QSize, outer);
    // A refused frame comes back as an empty optional, which value_or turns into the invalid
    // QSize() that the rows hold for it.
    QCOMPARE(formgeometry::outerSize(client, frame).value_or(QSize()), outer);
}

void tst_FormGeometry::scaleRect_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("scaled");
    QTest::newRow("the design's scale") << 1.0 << QRect(763, 469, 75, 25) << QRect(763, 469, 75, 25);
    // The edges are scaled and the size is what lies between them: 75 wide becomes 60, not 59.
    QTest::newRow("smaller text") << 15 / 19.0 << QRect(763, 469, 75, 25) << QRect(602, 370, 60, 20);
    QTest::newRow("larger text") << 24 / 19.0 << QRect(199, 0, 636, 430) << QRect(251, 0, 804, 543);
    // Halves go up: 469 x 1.5 = 703.5.
    QTest::newRow("half again") << 1.5 << QRect(763, 469, 75, 25) << QRect(1145, 704, 112, 37);
}

void tst_FormGeometry::scaleRect()
{
    QFETCH(qreal, scale);
    QFETCH(QRect, rect);
    QFETCH(QRect, scaled);
    QCOMPARE(formgeometry::scaleRect(rect, scale), scaled);
}

void tst_FormGeometry::windowScale_data()
{
    QTest::addColumn<qreal>("pixelsPerInch");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("the design") << 96.0 << 19 << 1.0;
    // The toolkit's scaling off at 144 dpi, or rounding 1.5 up to 2 and reporting 72: the window comes
    // out at 1.5 screen pixels per design pixel either way, as with the toolkit's default.
    QTest::newRow("144 dpi, the toolkit's scaling off") << 144.0 << 19 << 1.5;
    QTest::newRow("72 dpi on a screen doubled") << 72.0 << 19 << 0.75;
    QTest::newRow("120 dpi") << 120.0 << 19 << 1.25;
    QTest::newRow("another face") << 96.0 << 17 << 17 / 19.0;
    QTest::newRow("another face at 120 dpi") << 120.0 << 17 << 1.25 * 17 / 19.0;
    QTest::newRow("no text height") << 96.0 << 0 << 1.0;
}

void tst_FormGeometry::windowScale()
{
    QFETCH(qreal, pixelsPerInch);
    QFETCH(int, textHeight);
    QFETCH(qreal, scale);
    QCOMPARE(formgeometry::windowScale(pixelsPerInch, textHeight), scale);
}

void tst_FormGeometry::fittingScale_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<qreal>("devicePixelRatio");
    QTest::addColumn<qreal>("fitting");
    const QSize taskbar(0, 32);
    QTest::newRow("fits") << 1.0 << QSize(1280, 800) - taskbar << 1.0 << 1.0;
    QTest::newRow("1920 x 1200 at 150 %") << 1.0 << QSize(1280, 800) - taskbar / 1.5 << 1.5 << 1.0;
    // 1920 x 1080 at 200 %: 960 x 524 free, 551 needed; at 1.75 screen pixels the window is 964 high.
    QTest::newRow("1920 x 1080 at 200 %") << 1.0 << QSize(960, 540) - taskbar / 2 << 2.0 << 0.875;
    // 1280 x 800 at 150 %: 533 x 512 free; at 1.25 the window is 1068 x 689 screen pixels.
    QTest::newRow("1280 x 800 at 150 %") << 1.0 << QSize(853, 533) - taskbar / 1.5 << 1.5 << 1.25 / 1.5;
    QTest::newRow("the toolkit's scaling off") << 1.5 << QSize(1280, 800) - taskbar << 1.0 << 1.25;
    // Never below the design's own pixels, even where that does not fit either.
    QTest::newRow("a tiny screen") << 1.0 << QSize(640, 480) << 1.0 << 1.0;
    QTest::newRow("a tiny screen at 200 %") << 1.0 << QSize(320, 240) << 2.0 << 0.5;
    QTest::newRow("a window already smaller") << 0.5 << QSize(320, 240) << 1.0 << 0.5;
}

void tst_FormGeometry::fittingScale()
{
    QFETCH(qreal, scale);
    QFETCH(QSize, available);
    QFETCH(qreal, devicePixelRatio);
    QFETCH(qreal, fitting);
    QCOMPARE(formgeometry::fittingScale(scale, QSize(854, 551), available, devicePixelRatio), fitting);
}

QTEST_APPLESS_MAIN(tst_FormGeometry)
#include "tst_formgeometry.moc"
