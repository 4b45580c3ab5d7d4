/*
 * Computes a window's scale and position from plain numbers and rectangles, keeping no state.
 * fittingScale tests each candidate through scaleSize, and so through scaleRect, so the fit is
 * judged on the same rounded pixels that scaling yields. desktopCenter and outerSize do no scaling
 * and take sizes as given.
 */
#include "ui/formgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace formgeometry {
namespace {

// Integer division rounding down, also for negative dividends.
int floorDiv(int value, int divisor)
{
    const int quotient = value / divisor;
    // Division truncates toward zero, so -5 / 2 gives -2 and is lowered to -3.
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

} // namespace

qreal windowScale(qreal pixelsPerInch, int designFontTextHeight)
{
    if (pixelsPerInch <= 0 || designFontTextHeight <= 0)
        return 1;
    return pixelsPerInch / DesignPixelsPerInch * designFontTextHeight / DesignTextHeight;
}

qreal fittingScale(qreal scale, const QSize &designOuter, const QSize &available, qreal devicePixelRatio)
{
    const auto fits = [&](qreal at) {
        const QSize outer = scaleSize(designOuter, at);
        return outer.width() <= available.width() && outer.height() <= available.height();
    };
    if (available.isEmpty() || devicePixelRatio <= 0 || fits(scale))
        return scale;
    // In screen pixels per design pixel, from the largest step below the window's.
    constexpr qreal Step = 0.25;
    // The ceil(... - 1) starts strictly below the scale that just failed: at ratio 1, 1.5 starts
    // at 1.25 and 1.6 at 1.5.
    for (qreal screenScale = std::ceil(scale * devicePixelRatio / Step - 1) * Step; screenScale > 1;
         screenScale -= Step) {
        if (fits(screenScale / devicePixelRatio))
            return screenScale / devicePixelRatio;
    }
    // Not tested for fit; min keeps a scale already below one screen pixel from growing.
    return std::min(scale, 1 / devicePixelRatio);
}

QRect scaleRect(const QRect &rect, qreal scale)
{
    if (scale == 1)
        return rect;
    // Halves away from zero, as whole pixels are rounded throughout the design.
    const auto scaled = [scale](int edge) { return int(std::lround(edge * scale)); };
    const int left = scaled(rect.x()), top = scaled(rect.y());
    // Neighbours keep a common edge: at 1.5, spans 0-1 and 1-2 become 0-2 and 2-3.
    const int right = scaled(rect.x() + rect.width()), bottom = scaled(rect.y() + rect.height());
    return {left, top, right - left, bottom - top};
}

QSize scaleSize(const QSize &size, qreal scale)
{
    return scaleRect(QRect(QPoint(0, 0), size), scale).size();
}

QPoint desktopCenter(const QSize &outer, const QRect &desktop)
{
    int left = floorDiv(desktop.width(), 2) + desktop.left() - floorDiv(outer.width(), 2);
    int top = floorDiv(desktop.height(), 2) + desktop.top() - floorDiv(outer.height(), 2);
    // A window larger than the desktop keeps its top left corner visible.
    if (left < desktop.left())
        left = desktop.left();
    if (top < desktop.top())
        top = desktop.top();
    return {left, top};
}

std::optional<QSize> outerSize(const QRect &client, const QRect &frame)
{
    if (client.isEmpty() || !frame.contains(client))
        return std::nullopt;
    return frame.size();
}

} // namespace formgeometry
