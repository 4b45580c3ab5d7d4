// The window's geometry rules: the scaling arithmetic, the desktop centring, the outer size it trusts.
#include "ui/formgeometry.h"

#include <QTest>

class tst_FormGeometry : public QObject
{
    Q_OBJECT

private slots:
    void mulDiv_data();
    void mulDiv();
    void scaleRect_data();
    void scaleRect();
    void desktopCentre_data();
    void desktopCentre();
    void outerSize_data();
    void outerSize();
};

void tst_FormGeometry::mulDiv_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("result");
    QTest::newRow("exact") << 38 << 15 << 19 << 30;
    QTest::newRow("rounds down") << 10 << 15 << 19 << 8; // 7.89
    QTest::newRow("half rounds up") << 1 << 1 << 2 << 1; // 0.5
    QTest::newRow("negative half away") << -1 << 1 << 2 << -1;
    QTest::newRow("font at 120 dpi") << 13 << 120 << 96 << 16; // 16.25
    QTest::newRow("font at 144 dpi") << 13 << 144 << 96 << 20; // 19.5
}

void tst_FormGeometry::mulDiv()
{
    QFETCH(int, value);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, result);
    QCOMPARE(formgeometry::mulDiv(value, numerator, denominator), result);
}

void tst_FormGeometry::desktopCentre_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("one screen") << QSize(848, 540) << QRect(0, 0, 1280, 800) << QPoint(216, 130);
    QTest::newRow("odd sizes round down") << QSize(855, 551) << QRect(0, 0, 1281, 801) << QPoint(213, 125);
    QTest::newRow("two screens side by side") << QSize(854, 551) << QRect(0, 0, 3840, 1080) << QPoint(1493, 265);
    QTest::newRow("screen left of the primary") << QSize(854, 551) << QRect(-1920, 0, 3840, 1080) << QPoint(-427, 265);
    QTest::newRow("desktop smaller than the window") << QSize(854, 551) << QRect(0, 0, 800, 480) << QPoint(0, 0);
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
    QTest::newRow("a frame round it") << client << client.adjusted(-1, -20, 1, 1) << QSize(856, 572);
    // A window manager that has just made its frame window and not yet sized it.
    QTest::newRow("frame not built yet") << client << QRect(213, 125, 1, 1) << QSize();
    QTest::newRow("frame smaller than the window") << client << client.adjusted(0, 0, -8, -32) << QSize();
    QTest::newRow("frame elsewhere") << client << QRect(0, 0, 854, 551) << QSize();
}

void tst_FormGeometry::outerSize()
{
    QFETCH(QRect, client);
    QFETCH(QRect, frame);
    QFETCH(QSize, outer);
    QCOMPARE(formgeometry::outerSize(client, frame).value_or(QSize()), outer);
}

void tst_FormGeometry::scaleRect_data()
{
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("scaled");
    QTest::newRow("the design's text height") << 19 << QRect(763, 469, 75, 25) << QRect(763, 469, 75, 25);
    // The edges are scaled and the size is what lies between them: 75 wide becomes 60, not 59.
    QTest::newRow("smaller text") << 15 << QRect(763, 469, 75, 25) << QRect(602, 370, 60, 20);
    QTest::newRow("larger text") << 24 << QRect(199, 0, 636, 430) << QRect(251, 0, 804, 543);
}

void tst_FormGeometry::scaleRect()
{
    QFETCH(int, textHeight);
    QFETCH(QRect, rect);
    QFETCH(QRect, scaled);
    QCOMPARE(formgeometry::scaleRect(rect, textHeight), scaled);
}

QTEST_APPLESS_MAIN(tst_FormGeometry)
#include "tst_formgeometry.moc"
