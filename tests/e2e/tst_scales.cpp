// The real program on desktops scaled to 125, 150 and 200 %, on small scaled screens, with a large
// desktop font, under a second window manager and under weston at output scale 2: looked at on real
// X servers.
#include "builtskin.h"
#include "compositor.h"
#include "designvalues.h"
#include "input.h"
#include "program.h"
#include "screen.h"
#include "skin/framegeometry.h"
#include "tools.h"
#include "virtualdisplay.h"
#include "window.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;
using namespace desktop;

namespace {

// The skin's places, in the window's own coordinates at the design's size.
constexpr QPoint ClientOrigin(design::Border, design::CaptionHeight);
// The list's vertical scroll bar: at the list's right edge, inside its 2-pixel border.
constexpr int ListWidth = 193;
constexpr int FrameWidth = 2;
const QColor FrameOutline(92, 78, 20);
const QColor ThumbEdge(150, 150, 150);

// A place of the design's pixels on a screen `scale` times as fine.
int onScreen(qreal designPixels, qreal scale)
{
    return qRound(designPixels * scale);
}

// How many pixels of `colour` run from `from` in the direction of `step`.
int runOf(const QImage &shot, QPoint from, QPoint step, const QColor &colour)
{
    int width = 0;
    for (QPoint at = from; shot.rect().contains(at) && shot.pixelColor(at) == colour; at += step)
        ++width;
    return width;
}

// The lines of ink (rows with pixels darker than mid-grey, one run of them a line) in `area`, from the
// top: each line's first row.
QList<int> inkLineTops(const QImage &shot, const QRect &area)
{
    const auto inked = [&](int y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(shot.pixel(x, y)) < 128)
                return true;
        }
        return false;
    };
    QList<int> tops;
    bool inLine = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const bool ink = inked(y);
        if (ink && !inLine)
            tops.append(y - area.top());
        inLine = ink;
    }
    return tops;
}

// How far `a` is from `b` where they differ most: over blocks of 8 x 8 pixels of `a`, each set against
// `b` at the shift of up to two pixels either way that matches it best, the largest mean difference of
// a pixel's channels, and that block. Text placed by one rule but rasterised another way moves by a
// pixel; a control out of place or drawn at another size stays apart at every shift.
std::pair<int, QRect> largestBlockDifference(const QImage &a, const QImage &b)
{
    constexpr int Block = 8;
    constexpr int Shift = 2;
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    const auto pixel = [](const QImage &image, int x, int y) {
        return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
    };
    std::pair<int, QRect> largest{0, {}};
    for (int top = Shift; top + Block + Shift <= first.height(); top += Block) {
        for (int left = Shift; left + Block + Shift <= first.width(); left += Block) {
            int best = std::numeric_limits<int>::max();
            for (int dy = -Shift; dy <= Shift && best > 0; ++dy) {
                for (int dx = -Shift; dx <= Shift && best > 0; ++dx) {
                    int sums[3] = {};
                    for (int y = top; y < top + Block; ++y) {
                        for (int x = left; x < left + Block; ++x) {
                            const QRgb p = pixel(first, x, y);
                            const QRgb q = pixel(second, x + dx, y + dy);
                            sums[0] += qRed(p) - qRed(q);
                            sums[1] += qGreen(p) - qGreen(q);
                            sums[2] += qBlue(p) - qBlue(q);
                        }
                    }
                    const int difference = std::max({qAbs(sums[0]), qAbs(sums[1]), qAbs(sums[2])}) / (Block * Block);
                    best = std::min(best, difference);
                }
            }
            if (best > largest.first)
                largest = {best, QRect(left, top, Block, Block)};
        }
    }
    return largest;
}

struct Started
{
    std::unique_ptr<Program> program;
    Window window;
    QRect outer;
};

Started startOn(const QStringList &environment = {})
{
    // Away from where the window opens, before it does, so that nothing shows a look under the pointer.
    movePointer(QPoint(1, 1));
    Started started{std::make_unique<Program>(environment), {}, {}};
    started.window = started.program->startActive();
    if (!started.window.isNull())
        started.outer = clientGeometry(started.window);
    return started;
}

} // namespace

class tst_Scales : public QObject
{
    Q_OBJECT

private slots:
    void artDrawnForTheScreen_data();
    void artDrawnForTheScreen();
    void windowFitsAScaledSmallScreen_data();
    void windowFitsAScaledSmallScreen();
    void noticeWithALargeDesktopFont();
    void windowMenuMoveStartsWhereThePointerIs();
    void artDrawnForAScaledWaylandOutput();
    void oneScaleAtEverySetting();
};

void tst_Scales::artDrawnForTheScreen_data()
{
    QTest::addColumn<int>("dotsPerInch");
    QTest::newRow("96 dpi") << 96;
    QTest::newRow("125 %") << 120;
    QTest::newRow("150 %") << 144;
    QTest::newRow("200 %") << 192;
}

void tst_Scales::artDrawnForTheScreen()
{
    QFETCH(int, dotsPerInch);
    const qreal scale = dotsPerInch / 96.0;
    VirtualDisplay display({.size = QSize(1920, 1200), .dotsPerInch = dotsPerInch});
    QVERIFY2(display.isValid(), "a virtual X server with a window manager");
    const Started started = startOn();
    QVERIFY2(!started.window.isNull(), qPrintable(started.program->errorOutput()));
    const QRect outer = started.outer;
    // The whole window at the desktop's scale.
    QVERIFY2(qAbs(outer.width() - design::OuterSize.width() * scale) <= 1
                 && qAbs(outer.height() - design::OuterSize.height() * scale) <= 1,
             qPrintable(u"%1 x %2"_s.arg(outer.width()).arg(outer.height())));

    const skin::Skin &skin = builtSkin();
    const QImage closeArt = skin.captionButtons.at(scale).image;
    const QSize cell = skin.captionButtons.at(scale).cell;
    const QRect close = skin::captionButtonRect(skin, design::OuterSize.width(), 0);
    const QPoint closeAt = outer.topLeft() + QPoint(onScreen(close.left(), scale), onScreen(close.top(), scale));
    const auto drawnAt = [&](const QImage &shot, QPoint at) {
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x) {
                const QRgb art = closeArt.pixel(x, y);
                if (qAlpha(art) == 255 && shot.pixel(at + QPoint(x, y)) != art)
                    return false;
            }
        }
        return true;
    };
    // The close button is its art for this scale, pixel for pixel (where the art is opaque), not the
    // design's picture enlarged; where the window's coordinates put it, within the pixel either way
    // that a fractional scale's rounding of the window's own place can give.
    const auto closeAsDrawn = [&](const QImage &shot) {
        for (const QPoint shift : {QPoint(0, 0), QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
            if (drawnAt(shot, closeAt + shift))
                return true;
        }
        return false;
    };
    const int line = skin::devicePixels(1, scale);
    const auto evenOutline = [&](const QImage &shot) {
        const int middleY = outer.top() + outer.height() / 2, middleX = outer.left() + outer.width() / 2;
        // (Not the lower edge at 150 %: Qt 6.4 makes the window's X window from its rounded corners,
        // 1280 x 826 for 853.3 x 550.7, a pixel short of what it draws.)
        const bool bottomShown = scale != 1.5;
        return runOf(shot, QPoint(outer.left(), middleY), QPoint(1, 0), FrameOutline) == line
               && runOf(shot, QPoint(outer.right(), middleY), QPoint(-1, 0), FrameOutline) == line
               && (!bottomShown || runOf(shot, QPoint(middleX, outer.bottom()), QPoint(0, -1), FrameOutline) == line);
    };
    // Across the scroll bar's thumb, just below its up arrow: the track, the thumb's edge as wide as a
    // line and its fill, and no colour between them that smoothing a smaller picture up would give.
    const int barLeft = ClientOrigin.x() + ListWidth - FrameWidth - skin.scrollBarExtent;
    const int thumbY = onScreen(ClientOrigin.y() + design::TabRowHeight + FrameWidth + skin.scrollBarExtent + 8, scale);
    const auto sharpThumb = [&](const QImage &shot) {
        const QList<QColor> expected{QColor(232, 232, 232), QColor(214, 214, 214), ThumbEdge, QColor(208, 208, 208)};
        // (The art's own smoothing of the thumb's rounded outline leaves a colour a step or two off.)
        const auto near = [&](const QColor &colour) {
            return std::any_of(expected.cbegin(), expected.cend(), [&](const QColor &c) {
                return qAbs(c.red() - colour.red()) <= 3 && qAbs(c.green() - colour.green()) <= 3
                       && qAbs(c.blue() - colour.blue()) <= 3;
            });
        };
        const int from = outer.left() + onScreen(barLeft, scale);
        const int to = outer.left() + onScreen(barLeft + skin.scrollBarExtent, scale) - 1;
        int edge = 0;
        for (int x = from; x < to; ++x) {
            const QColor colour = shot.pixelColor(x, outer.top() + thumbY);
            if (!near(colour))
                return false;
            if (!edge && near(colour) && qAbs(colour.red() - ThumbEdge.red()) <= 3) {
                for (int run = x;
                     run < to && qAbs(shot.pixelColor(run, outer.top() + thumbY).red() - ThumbEdge.red()) <= 3; ++run)
                    ++edge;
            }
        }
        return edge == line;
    };
    QTRY_VERIFY_WITH_TIMEOUT(closeAsDrawn(screenshot()), 5000);
    const QImage shot = screenshot();
    keepScreenshot(shot.copy(QRect(closeAt - QPoint(3 * cell.width(), 4), QSize(4 * cell.width(), cell.height() + 8))),
                   u"scales-caption-buttons-%1dpi"_s.arg(dotsPerInch));
    keepScreenshot(shot.copy(QRect(outer.topLeft() + QPoint(onScreen(barLeft - 4, scale), thumbY - onScreen(40, scale)),
                                   QSize(onScreen(skin.scrollBarExtent + 8, scale), onScreen(60, scale)))),
                   u"scales-scroll-bar-%1dpi"_s.arg(dotsPerInch));
    QVERIFY(evenOutline(shot));
    QVERIFY(sharpThumb(shot));
}

void tst_Scales::windowFitsAScaledSmallScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dotsPerInch");
    QTest::newRow("1920 x 1080 at 200 %") << QSize(1920, 1080) << 192;
    QTest::newRow("1280 x 800 at 150 %") << QSize(1280, 800) << 144;
}

void tst_Scales::windowFitsAScaledSmallScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, dotsPerInch);
    VirtualDisplay display({.size = screen, .dotsPerInch = dotsPerInch});
    QVERIFY2(display.isValid(), "a virtual X server with a window manager");
    Started started = startOn();
    QVERIFY2(!started.window.isNull(), qPrintable(started.program->errorOutput()));
    const QRect outer = started.outer;
    // Whole on the screen, centred, and never below the design's own size.
    QVERIFY2(QRect(QPoint(0, 0), screen).contains(outer),
             qPrintable(u"%1,%2 %3 x %4"_s.arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height())));
    QVERIFY(outer.width() >= design::OuterSize.width() && outer.height() >= design::OuterSize.height());
    QVERIFY(qAbs(outer.center().x() - screen.width() / 2) <= 1 && qAbs(outer.center().y() - screen.height() / 2) <= 1);
    keepScreenshot(screenshot(), u"scales-fitted-%1x%2"_s.arg(screen.width()).arg(screen.height()));
    // The Exit button is there to be pressed, where the window's scale puts it.
    const qreal scale = qreal(outer.width()) / design::OuterSize.width();
    const QPoint exit = outer.topLeft() + ((ClientOrigin + QPointF(763 + 37, 469 + 12)) * scale).toPoint();
    click(exit);
    QCOMPARE(started.program->waitForExit(), std::optional(0));
}

void tst_Scales::noticeWithALargeDesktopFont()
{
    // The desktop's font at 16 points, as GNOME's settings give it to the toolkit's GTK theme.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath(u"gtk-3.0"_s));
    QFile settings(home.filePath(u"gtk-3.0/settings.ini"_s));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Settings]\ngtk-font-name=DejaVu Sans 16\n");
    settings.close();
    QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                           | QFileDevice::ExeOther | QFileDevice::WriteOwner);
    VirtualDisplay display;
    QVERIFY2(display.isValid(), "a virtual X server with a window manager");
    Started started = startOn({u"QT_QPA_PLATFORMTHEME=gtk3"_s, u"XDG_CONFIG_HOME="_s + home.path()});
    QVERIFY2(!started.window.isNull(), qPrintable(started.program->errorOutput()));
    // The bar, at the bottom of the client area: the notice's ink stands inside it with room above and
    // below, cut nowhere, and the bar keeps its height.
    const QRect bar(started.outer.topLeft() + ClientOrigin + QPoint(0, 500), QSize(design::ClientWidth, 19));
    QCOMPARE(started.outer.size(), design::OuterSize);
    const auto inkRows = [&](const QImage &shot) {
        int top = -1, bottom = -1;
        for (int y = bar.top(); y <= bar.bottom(); ++y) {
            for (int x = bar.left(); x <= bar.right(); ++x) {
                if (qGray(shot.pixel(x, y)) < 100) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }
        return std::pair(top, bottom);
    };
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(inkRows(shot = screenshot()).first >= 0, 5000);
    keepScreenshot(shot.copy(bar.adjusted(0, -4, 0, 4)), u"scales-notice-16pt"_s);
    const auto [top, bottom] = inkRows(shot);
    QVERIFY2(top > bar.top() + 1 && bottom < bar.bottom() - 1,
             qPrintable(u"ink from row %1 to %2 of a bar from %3 to %4"_s.arg(top).arg(bottom).arg(bar.top()).arg(
                 bar.bottom())));
    // The desktop's font reached it: larger than the toolkit's own small one.
    QVERIFY2(bottom - top >= 10, qPrintable(u"ink %1 rows high"_s.arg(bottom - top + 1)));
}

void tst_Scales::windowMenuMoveStartsWhereThePointerIs()
{
    // XFCE's window manager starts a move from the place the request gives: the window must give where
    // the pointer is, not where the menu was opened.
    VirtualDisplay display({.windowManager = u"xfwm4"_s});
    QVERIFY2(display.isValid(), "a virtual X server with xfwm4");
    Started started = startOn();
    QVERIFY2(!started.window.isNull(), qPrintable(started.program->errorOutput()));
    const QRect before = started.outer;
    const QRect icon = skin::captionIconRect(builtSkin()).translated(before.topLeft());
    click(icon.center());
    // The menu: the program's other visible window (a popup, which no window manager takes in).
    Window menu;
    QTRY_VERIFY(!(menu = shownMenu(*started.program, started.window)).isNull());
    const QRect items = clientGeometry(menu);
    // Restore (disabled), Move, Minimize, Maximize, a line and Close: Move is the second of five rows
    // of about the same height.
    const QPoint move(items.left() + 30, items.top() + 3 + (items.height() - 12) * 3 / 10);
    movePointer(move);
    QTest::qWait(100);
    click(move);
    QTRY_COMPARE(visibleWindows(*started.program), 1);
    // As a person does: the pointer moves on until the window follows it (the program starts the move
    // on the pointer's first movement, which a busy machine can deliver late), then a little further.
    const QPoint step(10, 5);
    QPoint pointer = move;
    const auto follows = [&] { return clientGeometry(started.window).topLeft() != before.topLeft(); };
    for (int steps = 0; steps < 40 && !follows(); ++steps) {
        movePointer(pointer += step);
        QTest::qWait(150);
    }
    QVERIFY2(follows(), "the window follows the pointer after Move");
    for (int steps = 0; steps < 5; ++steps) {
        movePointer(pointer += step);
        QTest::qWait(50);
    }
    click(pointer);
    // Where the window comes to rest.
    QPoint at = clientGeometry(started.window).topLeft();
    for (int reads = 0; reads < 20; ++reads) {
        QTest::qWait(200);
        const QPoint now = clientGeometry(started.window).topLeft();
        if (now == at)
            break;
        at = now;
    }
    const QPoint moved = at - before.topLeft();
    const QPoint since = pointer - move;
    // The window went as far as the pointer went after the move began, which is no further than it
    // went since Move was chosen; from where the menu was opened it would go the menu's distance
    // further (measured: 83,79 for 60,30).
    QVERIFY2(moved.x() >= 5 * step.x() && moved.x() <= since.x() && moved.y() >= 5 * step.y() && moved.y() <= since.y(),
             qPrintable(
                 u"moved by %1,%2 for a pointer's %3,%4 since Move"_s.arg(moved.x()).arg(moved.y()).arg(since.x()).arg(
                     since.y())));
}

void tst_Scales::artDrawnForAScaledWaylandOutput()
{
    // weston at output scale 2, nested in an X screen that holds its output's 2000 x 1400 pixels.
    VirtualDisplay display({.size = QSize(2400, 1600)});
    QVERIFY2(display.isValid(), "a virtual X server with a window manager");
    constexpr int Scale = 2;
    WaylandCompositor weston(WaylandCompositor::Kind::Weston, QSize(1000, 700), Scale);
    if (!weston.isValid()) {
        // (The test's message is cut short: the whole log before it.)
        qInfo().noquote() << weston.log();
        QFAIL("weston did not come up");
    }
    const QString title = design::Caption.toString();
    const QImage desktop = weston.desktopWithoutWindow(title);
    QVERIFY(!desktop.isNull());
    Program program;
    QVERIFY(program.start());
    QImage shot;
    const QRect window = weston.waitForWindow(title, desktop, &shot);
    QVERIFY2(!window.isEmpty(), qPrintable(program.errorOutput() + weston.log()));
    keepScreenshot(shot.copy(QRect(window.topLeft() * Scale, window.size() * Scale)), u"scales-weston-2x"_s);
    // The window at the design's size in the output's coordinates, drawn in twice as many pixels.
    QCOMPARE(window.size(), design::OuterSize);

    // The close button is the skin's art for two pixels to one, pixel for pixel where the art is
    // opaque: not the design's picture doubled.
    const skin::Skin &skin = builtSkin();
    const skin::SkinImage::Art art = skin.captionButtons.at(Scale);
    const QRect close = skin::captionButtonRect(skin, design::OuterSize.width(), 0);
    const QPoint at = (window.topLeft() + close.topLeft()) * Scale;
    int differing = 0;
    for (int y = 0; y < art.cell.height(); ++y) {
        for (int x = 0; x < art.cell.width(); ++x) {
            const QRgb drawn = art.image.pixel(x, y);
            if (qAlpha(drawn) == 255 && !nearlySameColour(shot.pixel(at + QPoint(x, y)), drawn))
                ++differing;
        }
    }
    QVERIFY2(differing == 0, qPrintable(u"%1 of the close button's pixels are not its 2x art"_s.arg(differing)));
    // The frame's outline: as wide on the left as on the right, two pixels.
    const int middleY = (window.top() + window.height() / 2) * Scale;
    QCOMPARE(runOf(shot, QPoint(window.left() * Scale, middleY), QPoint(1, 0), FrameOutline), Scale);
    QCOMPARE(runOf(shot, QPoint((window.right() + 1) * Scale - 1, middleY), QPoint(-1, 0), FrameOutline), Scale);
    program.signal(SIGTERM);
    QCOMPARE(program.waitForExit(), std::optional<int>(0));
}

void tst_Scales::oneScaleAtEverySetting()
{
    // However the desktop's scale reaches the toolkit, the page comes out at the window's scale: at
    // 200 % its lines stand twice as far down the page as at 96 dpi, as the list's titles do.
    struct Setting
    {
        const char *name;
        QString tag; // of its screenshot
        int dotsPerInch;
        QStringList environment;
    };
    const Setting settings[] = {
        {"96 dpi", u"96dpi"_s, 96, {}},
        {"200 %", u"192dpi"_s, 192, {}},
        {"200 % with the toolkit's scaling off", u"192dpi-unscaled"_s, 192, {u"QT_ENABLE_HIGHDPI_SCALING=0"_s}},
        {"200 % as a scale factor", u"scale-factor-2"_s, 96, {u"QT_SCALE_FACTOR=2"_s}},
    };
    // The page's first lines: the title, the two facts and the note.
    constexpr int Lines = 4;
    QList<int> designTops;
    QImage defaultWindow;
    for (const Setting &setting : settings) {
        VirtualDisplay display({.size = QSize(1920, 1200), .dotsPerInch = setting.dotsPerInch});
        QVERIFY2(display.isValid(), "a virtual X server with a window manager");
        const Started started = startOn(setting.environment);
        QVERIFY2(!started.window.isNull(), qPrintable(started.program->errorOutput()));
        const qreal scale = qreal(started.outer.width()) / design::OuterSize.width();
        QCOMPARE(qRound(scale), setting.name == settings[0].name ? 1 : 2);
        // The page view, inside its edges.
        const QRect client(210, design::TabRowHeight + 4, 610, 400);
        const QRect pageArea(started.outer.topLeft() + (ClientOrigin + client.topLeft()) * scale,
                             client.size() * scale);
        // The list is the third stop from the Exit button; Home shows the first recipe.
        key(u"Tab Tab Tab Home"_s);
        // Once the page stands still: its lines where they were on the screenshot before.
        QImage shot;
        QList<int> shown;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QList<int> before = std::exchange(shown, inkLineTops(shot = screenshot(), pageArea));
                return shown.size() >= Lines && shown == before;
            }(),
            15000);
        keepScreenshot(shot.copy(started.outer), u"scales-page-"_s + setting.tag);
        const QList<int> tops = inkLineTops(shot, pageArea).first(Lines);
        if (designTops.isEmpty()) {
            designTops = tops;
            continue;
        }
        // Every 200 % setting draws the window as the toolkit's default does: controls, frame and page.
        const QImage window = shot.copy(started.outer);
        if (defaultWindow.isNull()) {
            defaultWindow = window;
        } else {
            QCOMPARE(window.size(), defaultWindow.size());
            // (Measured: 43 where the two rasterise the selected title's glyphs apart; 112 with the tab
            // buttons and the caption's icon at the toolkit's pixels.)
            const auto [difference, where] = largestBlockDifference(window, defaultWindow);
            QVERIFY2(difference <= 64, qPrintable(u"%1: the window differs from the default's by %2 at %3,%4"_s
                                                      .arg(QString::fromLatin1(setting.name))
                                                      .arg(difference)
                                                      .arg(where.x())
                                                      .arg(where.y())));
        }
        // (Within the pixel or two that a glyph's own top can move by at another size.)
        for (int line = 0; line < Lines; ++line) {
            QVERIFY2(
                qAbs(tops[line] - 2 * designTops[line]) <= 3,
                qPrintable(u"%1: the page's line %2 at %3 px, at 96 dpi %4"_s.arg(QString::fromLatin1(setting.name))
                               .arg(line + 1)
                               .arg(tops[line])
                               .arg(designTops[line])));
        }
    }
}

QTEST_GUILESS_MAIN(tst_Scales)
#include "tst_scales.moc"
