// Draws the images of the Quelvaro skin to the measures of its description, and packs them with the
// description into one skin file.
//
//   makeskin <skin.ini> <output.skin>
#include "skin/skin.h"
#include "skin/skinpack.h"
#include "skin/skinreader.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    // (The writer opens the buffer itself.)
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels. Cleared here, whatever a caller leaves unpainted,
    // such as the frame's middle or a rounded box's corners, stays transparent.
    image.fill(Qt::transparent);
    return image;
}

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The window frame: caption strip on top, borders around. The middle stays empty: the window's client
// area covers it. (The rounding of the upper corners is the skin's CornerRadius, cut where the frame is
// drawn.)
QImage frame(const skin::Skin &skin)
{
    // Wide and tall enough for the slices round an empty middle.
    const int caption = skin.captionHeight, border = skin.border;
    const QMargins slices = skin.frame.slices;
    // The width leaves 8 columns between the side slices, the height 4 rows between the caption
    // and the bottom border. Slices of 10 on both sides, a caption of 26 and a border of 4 give 28
    // by 34.
    const int width = slices.left() + slices.right() + 8, height = caption + border + 4;
    QImage image = canvas(width, height);
    QPainter p(&image);
    QLinearGradient gold(0, 0, 0, caption);
    gold.setColorAt(0.0, QColor(214, 196, 104));
    gold.setColorAt(0.45, QColor(178, 156, 58));
    gold.setColorAt(1.0, QColor(138, 118, 34));
    p.fillRect(0, 0, width, caption, gold);
    p.fillRect(0, caption, border, height - caption, QColor(138, 118, 34));
    p.fillRect(width - border, caption, border, height - caption, QColor(138, 118, 34));
    p.fillRect(0, height - border, width, border, QColor(138, 118, 34));
    // A lighter line along the top and a dark outline round the outside.
    p.setPen(QColor(232, 220, 150));
    // Without antialiasing a line includes both its end pixels, so this one, from 1 to width - 2,
    // stays inside the outline. The outline comes after the fills because it paints over their
    // outermost pixels.
    p.drawLine(1, 1, width - 2, 1);
    p.setPen(QColor(92, 78, 20));
    p.drawLine(0, 0, 0, height - 1);
    p.drawLine(width - 1, 0, width - 1, height - 1);
    p.drawLine(0, height - 1, width - 1, height - 1);
    p.drawLine(0, 0, width - 1, 0);
    return image;
}

// Strokes one symbol with the antialiasing its caller has set. Its pen and brush stay in the
// painter, so the caller sets both again for each box.
void drawSymbol(QPainter &p, int kind, const QRectF &box)
{
    QPen pen(Qt::white, 2.0);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The box starts on a half pixel, so an inset of 6.5 puts the glyph on whole coordinates,
    // where a pen 2 wide covers whole pixels: from 0.5 the glyph begins at 7 and an upright stroke
    // there fills pixels 6 and 7. A box must be over 13 wide and high to leave a glyph.
    const QRectF glyph = box.adjusted(6.5, 6.5, -6.5, -6.5);
    switch (kind) {
    case 0: // close
        p.drawLine(glyph.topLeft(), glyph.bottomRight());
        p.drawLine(glyph.topRight(), glyph.bottomLeft());
        break;
    case 1: // maximize
        p.drawRect(glyph);
        // Overlaps the upper edge one pixel lower, which makes it 3 pixels thick, like a title
        // bar.
        p.drawLine(glyph.topLeft() + QPointF(0, 1), glyph.topRight() + QPointF(0, 1));
        break;
    default: // minimize
        p.drawLine(QPointF(glyph.left(), glyph.bottom()), glyph.bottomRight());
        break;
    }
}

// Close, maximize and minimize; normal, under the pointer and pressed.
QImage captionButtons(const skin::Skin &skin)
{
    const QSize size = skin.captionButtonSize;
    QImage image = canvas(3 * size.width(), 3 * size.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tops[] = {QColor(236, 104, 48), QColor(250, 138, 84), QColor(178, 62, 16)};
    const QColor bottoms[] = {QColor(196, 62, 16), QColor(224, 90, 36), QColor(150, 46, 10)};
    for (int look = 0; look < 3; ++look) {
        for (int kind = 0; kind < 3; ++kind) {
            // Half-pixel edges let the antialiased outline, 1 wide, fill whole pixels and stay in
            // its cell. For buttons 20 wide, the box of column 1 runs from 20.5 to 39.5 and its
            // outline reaches from 20 to 40.
            const QRectF box(kind * size.width() + 0.5, look * size.height() + 0.5, size.width() - 1,
                             size.height() - 1);
            // A gradient is placed in the image's coordinates, not the shape's, so each cell makes
            // its own; one shared by all would leave the lower rows in its end colour.
            QLinearGradient fill(box.topLeft(), box.bottomLeft());
            fill.setColorAt(0, tops[look]);
            fill.setColorAt(1, bottoms[look]);
            p.setPen(QColor(110, 36, 8));
            p.setBrush(fill);
            p.drawPath(rounded(box, 3));
            drawSymbol(p, kind, box);
        }
    }
    return image;
}

// The push button's five looks: normal, pressed, disabled, under the pointer, focused.
QImage button()
{
    constexpr int Size = 24;
    QImage image = canvas(Size, 5 * Size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    struct Look
    {
        QColor top, bottom, edge, inner;
    };
    const Look looks[] = {
        {QColor(252, 252, 252), QColor(226, 226, 226), QColor(150, 150, 150), Qt::transparent},
        {QColor(206, 206, 206), QColor(222, 222, 222), QColor(120, 120, 120), Qt::transparent},
        {QColor(244, 244, 244), QColor(236, 236, 236), QColor(196, 196, 196), Qt::transparent},
        {QColor(255, 255, 255), QColor(232, 232, 232), QColor(226, 132, 32), QColor(246, 176, 84)},
        {QColor(252, 252, 252), QColor(226, 226, 226), QColor(196, 24, 24), QColor(232, 112, 112)},
    };
    for (int row = 0; row < 5; ++row) {
        const Look &look = looks[row];
        const QRectF box(0.5, row * Size + 0.5, Size - 1, Size - 1);
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, look.top);
        fill.setColorAt(1, look.bottom);
        p.setPen(QPen(look.edge, 1));
        p.setBrush(fill);
        p.drawPath(rounded(box, 3));
        if (look.inner.alpha()) {
            p.setPen(QPen(look.inner, 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(rounded(box.adjusted(1, 1, -1, -1), 2));
        }
    }
    return image;
}

QImage statusBar(const skin::Skin &skin)
{
    // Each column is painted alike, so stretching the image sideways does not change its look.
    QImage image = canvas(8, 19);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, 19);
    fill.setColorAt(0, QColor(244, 244, 244));
    fill.setColorAt(1, QColor(226, 226, 226));
    p.fillRect(image.rect(), fill);
    p.setPen(skin.listBorder);
    p.drawLine(0, 0, 7, 0);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 1, 7, 1);
    return image;
}

// Track, thumb (normal, under the pointer, pressed), arrow button (normal, under the pointer, pressed).
QImage scrollBar(const skin::Skin &skin)
{
    const int extent = skin.scrollBarExtent;
    QImage image = canvas(extent, 7 * extent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, extent, extent, QColor(232, 232, 232));
    p.setPen(QColor(214, 214, 214));
    p.drawLine(0, 0, 0, extent - 1);
    p.drawLine(extent - 1, 0, extent - 1, extent - 1);
    const QColor fills[] = {QColor(208, 208, 208), QColor(220, 220, 220), QColor(186, 186, 186),
                            QColor(240, 240, 240), QColor(250, 250, 250), QColor(210, 210, 210)};
    const QColor edges[] = {QColor(150, 150, 150), QColor(226, 132, 32), QColor(120, 120, 120),
                            QColor(170, 170, 170), QColor(226, 132, 32), QColor(130, 130, 130)};
    // Row 0 is the track, painted above, so the colours are taken at row - 1: row 4, the normal
    // arrow button, uses entry 3.
    for (int row = 1; row < 7; ++row) {
        // Leaves one clear pixel round the outline: with an extent of 17, row 1 covers pixels 17
        // to 33 and its outline stands on 18 and 32.
        const QRectF box(1.5, row * extent + 1.5, extent - 3, extent - 3);
        p.setPen(edges[row - 1]);
        p.setBrush(fills[row - 1]);
        p.drawPath(rounded(box, 2.5));
    }
    return image;
}

QImage menu(const skin::Skin &skin)
{
    constexpr int Size = 16;
    QImage image = canvas(Size, 2 * Size);
    QPainter p(&image);
    p.fillRect(0, 0, Size, Size, QColor(248, 248, 248));
    p.setPen(QColor(150, 150, 150));
    p.drawRect(0, 0, Size - 1, Size - 1);
    // Switched on only now: the background's border above runs on whole coordinates and would blur
    // over two pixels, while the highlight's rounded corners need the smoothing.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(skin.highlight);
    p.drawPath(rounded(QRectF(0, Size, Size, Size), 3));
    return image;
}

} // namespace

// Returns 2 for a wrong number of arguments and 1 when a later step fails, each with a message on
// stderr.
int main(int argc, char *argv[])
{
    // Drawing needs only images, no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform while this object is built, so the variable has to be set before. It
    // also takes the options it knows out of argc and argv, and the count below sees the rest.
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: makeskin <skin.ini> <output.skin>\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "makeskin: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray description = file.readAll();
    QString error;
    const std::optional<skin::Skin> skin = skin::readDescription(description, &error);
    if (!skin) {
        std::fprintf(stderr, "makeskin: %s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    // The description goes in byte for byte as it was read, and the images are drawn from its
    // parsed form, so measures and art agree.
    const QByteArray packed = skin::pack({
        {u"skin.ini"_s, description},
        {u"frame.png"_s, png(frame(*skin))},
        {u"captionbuttons.png"_s, png(captionButtons(*skin))},
        {u"button.png"_s, png(button())},
        {u"statusbar.png"_s, png(statusBar(*skin))},
        {u"scrollbar.png"_s, png(scrollBar(*skin))},
        {u"menu.png"_s, png(menu(*skin))},
    });
    // Read back before the output file is opened, since opening it truncates it: a pack that fails
    // here leaves an earlier skin file as it was.
    if (!skin::readSkin(packed, &error)) {
        std::fprintf(stderr, "makeskin: the skin does not read back: %s\n", qPrintable(error));
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(packed) != packed.size()) {
        std::fprintf(stderr, "makeskin: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
