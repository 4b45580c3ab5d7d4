/*
 * Turns the skin's measures, which count from the window's top left corner, into screen positions.
 */
#include "skinlayout.h"

#include "builtskin.h"
#include "skin/framegeometry.h"
#include "window.h"

namespace desktop {

QRect clientArea(const Window &window)
{
    // A window without the manager's frame has the skin's.
    const QRect geometry = clientGeometry(window);
    return frameExtents(window).isNull() ? geometry.marginsRemoved(skin::frameMargins(builtSkin())) : geometry;
}

QPoint captionButton(const QRect &window, int index)
{
    // The width is passed because the buttons are placed from the right edge; the centre is the
    // point to click.
    return window.topLeft() + skin::captionButtonRect(builtSkin(), window.width(), index).center();
}

QPoint captionIcon(const QRect &window)
{
    return window.topLeft() + skin::captionIconRect(builtSkin()).center();
}

} // namespace desktop
