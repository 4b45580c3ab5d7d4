/*
 * Draws one row of an image into a rectangle as nine parts: the corners keep the slices' size
 * where the target has room, the edges stretch along one axis and the middle along both.
 */
#include "skin/skin.h"

#include <QPainter>

#include <algorithm>

namespace skin {

void drawSliced(QPainter *painter, const QRect &target, const SlicedImage &source, int row, int rowHeight)
{
    if (source.isNull() || target.isEmpty())
        return;
    // A row height of zero or less makes the whole image one row, to be drawn as row 0.
    const int height = rowHeight > 0 ? rowHeight : source.image.height();
    const QRect from(0, row * height, source.image.width(), height);
    const QMargins m = source.slices;
    // Columns and rows of the nine parts, in the source and in the target.
    const int sx[] = {from.left(), from.left() + m.left(), from.right() + 1 - m.right(), from.right() + 1};
    const int sy[] = {from.top(), from.top() + m.top(), from.bottom() + 1 - m.bottom(), from.bottom() + 1};
    // A small target shrinks the corners: slices of 8 and 8 in a width of 10 become 5 and 5, so
    // they meet without overlapping and the middle column is empty.
    const int left = std::min(m.left(), target.width() / 2), right = std::min(m.right(), target.width() - left);
    const int top = std::min(m.top(), target.height() / 2), bottom = std::min(m.bottom(), target.height() - top);
    const int tx[] = {target.left(), target.left() + left, target.right() + 1 - right, target.right() + 1};
    const int ty[] = {target.top(), target.top() + top, target.bottom() + 1 - bottom, target.bottom() + 1};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const QRect to(QPoint(tx[x], ty[y]), QPoint(tx[x + 1] - 1, ty[y + 1] - 1));
            const QRect part(QPoint(sx[x], sy[y]), QPoint(sx[x + 1] - 1, sy[y + 1] - 1));
            if (!to.isEmpty() && !part.isEmpty())
                painter->drawImage(to, source.image, part);
        }
    }
}

} // namespace skin
