#include "skinlayout.h"

#include "window.h"

namespace desktop {

QRect clientArea(const Window &window)
{
    // A window without the manager's frame has the skin's: a 28-pixel caption and 4-pixel borders.
    const QRect geometry = clientGeometry(window);
    return frameExtents(window).isNull() ? geometry.adjusted(4, 28, -4, -4) : geometry;
}

QPoint captionButton(const QRect &window, int index)
{
    return {window.right() - 5 - index * 23 - 10, window.top() + 4 + 10};
}

QPoint captionIcon(const QRect &window)
{
    return window.topLeft() + QPoint(14, 14);
}

} // namespace desktop
