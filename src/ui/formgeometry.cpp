#include "ui/formgeometry.h"

#include <cstdlib>

namespace formgeometry {
namespace {

// Integer division rounding down, also for negative dividends.
int floorDiv(int value, int divisor)
{
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

} // namespace

int mulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long magnitude = (std::llabs(product) * 2 + std::llabs(denominator)) / (2 * std::llabs(denominator));
    return static_cast<int>((product < 0) != (denominator < 0) ? -magnitude : magnitude);
}

int fontHeightAt(int pixelsPerInch)
{
    return pixelsPerInch == DesignPixelsPerInch ? DesignFontHeight
                                                : mulDiv(DesignFontHeight, pixelsPerInch, DesignPixelsPerInch);
}

QRect scaleRect(const QRect &rect, int textHeight)
{
    if (textHeight == DesignTextHeight)
        return rect;
    const int left = mulDiv(rect.x(), textHeight, DesignTextHeight);
    const int top = mulDiv(rect.y(), textHeight, DesignTextHeight);
    const int right = mulDiv(rect.x() + rect.width(), textHeight, DesignTextHeight);
    const int bottom = mulDiv(rect.y() + rect.height(), textHeight, DesignTextHeight);
    return {left, top, right - left, bottom - top};
}

QSize scaleSize(const QSize &size, int textHeight)
{
    return scaleRect(QRect(QPoint(0, 0), size), textHeight).size();
}

QPoint desktopCenter(const QSize &outer, const QRect &desktop)
{
    int left = floorDiv(desktop.width(), 2) + desktop.left() - floorDiv(outer.width(), 2);
    int top = floorDiv(desktop.height(), 2) + desktop.top() - floorDiv(outer.height(), 2);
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
