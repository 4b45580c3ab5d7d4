// Draws the images of the Quelvaro skin to the measures of its description, for the design's pixels
// and for each finer screen scale it lists, and packs them with the description into one skin file.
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
    image.fill(Qt::transparent);
    return image;
}

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Each image is drawn for a screen `scale` times as fine as the design's pixels: every measure is the
// design's times the scale in whole pixels, as the skin's reader expects, and every line of the design's
// one pixel is `line` pixels wide on all sides alike.
struct Scale
{
    qreal factor;
    int px(int design) const { return skin::devicePixels(design, factor); }
    int line() const { return px(1); }
    // Where a line `width` pixels wide is drawn so that it covers whole pixels.
    static qreal centre(int width) { return (width % 2) * 0.5; }
};

// The window frame: caption strip on top, borders around. The middle stays empty: the window's client
// area covers it. (The rounding of the upper corners is the skin's CornerRadius, cut where the frame is
// drawn.)
QImage frame(const skin::Skin &skin, Scale at)
{
    // Wide and tall enough for the slices round an empty middle.
    const int caption = at.px(skin.captionHeight), border = at.px(skin.border), line = at.line();
    const QMargins slices = skin.frame.slices();
    const int width = at.px(slices.left()) + at.px(slices.right()) + at.px(8);
    const int height = caption + border + at.px(4);
    QImage image = canvas(width, height);
    QPainter p(&image);
    QLinearGradient gold(0, 0, 0, caption);
    gold.setColorAt(0.0, QColor(214, 196, 104));
    gold.setColorAt(0.45, QColor(178, 156, 58));
    gold.setColorAt(1.0, QColor(138, 118, 34));
    p.fillRect(0, 0, width, caption, gold);
    const QColor edge(138, 118, 34);
    p.fillRect(0, caption, border, height - caption, edge);
    p.fillRect(width - border, caption, border, height - caption, edge);
    p.fillRect(0, height - border, width, border, edge);
    // A lighter line along the top and a dark outline round the outside.
    p.fillRect(line, line, width - 2 * line, line, QColor(232, 220, 150));
    const QColor outline(92, 78, 20);
    p.fillRect(0, 0, width, line, outline);
    p.fillRect(0, height - line, width, line, outline);
    p.fillRect(0, 0, line, height, outline);
    p.fillRect(width - line, 0, line, height, outline);
    return image;
}

void drawSymbol(QPainter &p, int kind, const QRect &cell, Scale at)
{
    // The glyph's strokes, the design's two pixels, lie on whole pixels at every scale.
    const int width = at.px(2);
    QPen pen(Qt::white, width);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const int inset = at.px(7);
    const qreal c = Scale::centre(width);
    const QRectF glyph = QRectF(cell.adjusted(inset, inset, -inset, -inset)).translated(c, c);
    switch (kind) {
    case 0: // close
        p.drawLine(glyph.topLeft(), glyph.bottomRight());
        p.drawLine(glyph.topRight(), glyph.bottomLeft());
        break;
    case 1: { // maximize: its top edge thicker
        p.drawRect(glyph);
        const QPointF down(0, at.px(1));
        p.drawLine(glyph.topLeft() + down, glyph.topRight() + down);
        break;
    }
    default: // minimize
        p.drawLine(QPointF(glyph.left(), glyph.bottom()), glyph.bottomRight());
        break;
    }
}

// Close, maximize and minimize; normal, under the pointer and pressed.
QImage captionButtons(const skin::Skin &skin, Scale at)
{
    const QSize size(at.px(skin.captionButtonSize.width()), at.px(skin.captionButtonSize.height()));
    const int line = at.line();
    QImage image = canvas(3 * size.width(), 3 * size.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tops[] = {QColor(236, 104, 48), QColor(250, 138, 84), QColor(178, 62, 16)};
    const QColor bottoms[] = {QColor(196, 62, 16), QColor(224, 90, 36), QColor(150, 46, 10)};
    for (int look = 0; look < 3; ++look) {
        for (int kind = 0; kind < 3; ++kind) {
            const QRect cell(QPoint(kind * size.width(), look * size.height()), size);
            const QRectF box = QRectF(cell).adjusted(line / 2.0, line / 2.0, -line / 2.0, -line / 2.0);
            QLinearGradient fill(box.topLeft(), box.bottomLeft());
            fill.setColorAt(0, tops[look]);
            fill.setColorAt(1, bottoms[look]);
            p.setPen(QPen(QColor(110, 36, 8), line));
            p.setBrush(fill);
            p.drawPath(rounded(box, 3 * at.factor));
            drawSymbol(p, kind, cell, at);
        }
    }
    return image;
}

// The push button's five looks: normal, pressed, disabled, under the pointer, focused.
QImage button(Scale at)
{
    const int size = at.px(24), line = at.line();
    QImage image = canvas(size, 5 * size);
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
        const qreal half = line / 2.0;
        const QRectF box(half, row * size + half, size - line, size - line);
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, look.top);
        fill.setColorAt(1, look.bottom);
        p.setPen(QPen(look.edge, line));
        p.setBrush(fill);
        p.drawPath(rounded(box, 3 * at.factor));
        if (look.inner.alpha()) {
            p.setPen(QPen(look.inner, line));
            p.setBrush(Qt::NoBrush);
            p.drawPath(rounded(box.adjusted(line, line, -line, -line), 2 * at.factor));
        }
    }
    return image;
}

QImage statusBar(const skin::Skin &skin, Scale at)
{
    const int width = at.px(8), height = at.px(19), line = at.line();
    QImage image = canvas(width, height);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, QColor(244, 244, 244));
    fill.setColorAt(1, QColor(226, 226, 226));
    p.fillRect(image.rect(), fill);
    p.fillRect(0, 0, width, line, skin.listBorder);
    p.fillRect(0, line, width, line, QColor(255, 255, 255));
    return image;
}

// Track, thumb (normal, under the pointer, pressed), arrow button (normal, under the pointer, pressed).
QImage scrollBar(const skin::Skin &skin, Scale at)
{
    const int extent = at.px(skin.scrollBarExtent), line = at.line();
    QImage image = canvas(extent, 7 * extent);
    QPainter p(&image);
    p.fillRect(0, 0, extent, extent, QColor(232, 232, 232));
    p.fillRect(0, 0, line, extent, QColor(214, 214, 214));
    p.fillRect(extent - line, 0, line, extent, QColor(214, 214, 214));
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fills[] = {QColor(208, 208, 208), QColor(220, 220, 220), QColor(186, 186, 186),
                            QColor(240, 240, 240), QColor(250, 250, 250), QColor(210, 210, 210)};
    const QColor edges[] = {QColor(150, 150, 150), QColor(226, 132, 32), QColor(120, 120, 120),
                            QColor(170, 170, 170), QColor(226, 132, 32), QColor(130, 130, 130)};
    // One pixel of track round each box, then its outline.
    const qreal inset = at.px(1) + line / 2.0;
    for (int row = 1; row < 7; ++row) {
        const QRectF box(inset, row * extent + inset, extent - 2 * inset, extent - 2 * inset);
        p.setPen(QPen(edges[row - 1], line));
        p.setBrush(fills[row - 1]);
        p.drawPath(rounded(box, 2.5 * at.factor));
    }
    return image;
}

QImage menu(const skin::Skin &skin, Scale at)
{
    const int size = at.px(16), line = at.line();
    QImage image = canvas(size, 2 * size);
    QPainter p(&image);
    p.fillRect(0, 0, size, size, QColor(150, 150, 150));
    p.fillRect(line, line, size - 2 * line, size - 2 * line, QColor(248, 248, 248));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(skin.highlight);
    p.drawPath(rounded(QRectF(0, size, size, size), 3 * at.factor));
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing needs only images, no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
    // The design's pixels first, then each finer scale the description lists.
    QList<skin::PackEntry> entries{{u"skin.ini"_s, description}};
    QList<int> scales = skin::artScales(description);
    scales.prepend(100);
    for (const int percent : std::as_const(scales)) {
        const Scale at{percent / 100.0};
        const auto add = [&](const QString &name, const QImage &image) {
            entries.append({percent == 100 ? name : skin::scaledImageName(name, percent), png(image)});
        };
        add(u"frame.png"_s, frame(*skin, at));
        add(u"captionbuttons.png"_s, captionButtons(*skin, at));
        add(u"button.png"_s, button(at));
        add(u"statusbar.png"_s, statusBar(*skin, at));
        add(u"scrollbar.png"_s, scrollBar(*skin, at));
        add(u"menu.png"_s, menu(*skin, at));
    }
    const QByteArray packed = skin::pack(entries);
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
