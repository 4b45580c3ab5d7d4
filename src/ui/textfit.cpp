/*
 * Finds a font size by trial, one pixel smaller at a time; a size whose line height exceeds the
 * room is judged by drawing the text off screen twice, in the room and in a taller one, and
 * comparing their rows of ink.
 */
#include "textfit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

namespace textfit {

int inkRowsOf(const QImage &image)
{
    // Fainter pixels, such as the soft edges of antialiased glyphs, do not count as ink.
    constexpr int Opaque = 128;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) >= Opaque) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    // Blank rows in between count: ink in rows 3 and 7 alone gives 5.
    return top < 0 ? 0 : bottom - top + 1;
}

namespace {

int inkRowsDrawnIn(const QFont &font, const QString &text, QSize room)
{
    QImage image(room, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.end();
    return inkRowsOf(image);
}

} // namespace

bool drawnWhole(const QFont &font, const QString &text, int height)
{
    if (height <= 0)
        return false;
    const QFontMetrics metrics(font);
    // Lines that fit hold their glyphs; only a taller line is drawn to see.
    if (metrics.height() <= height)
        return true;
    const int width = metrics.horizontalAdvance(text) + metrics.maxWidth();
    // Glyphs cut off at the room's edge leave fewer rows than in the taller image.
    return inkRowsDrawnIn(font, text, QSize(width, height))
           == inkRowsDrawnIn(font, text, QSize(width, metrics.height() * 3));
}

QFont largestSizeThatFits(QFont font, const QString &text, int height)
{
    // QFontInfo gives pixels even for a font set in points. The search ends at 1 pixel, whether or
    // not the text fits there.
    for (int pixels = QFontInfo(font).pixelSize(); pixels > 1 && !drawnWhole(font, text, height); --pixels)
        font.setPixelSize(pixels - 1);
    return font;
}

} // namespace textfit
