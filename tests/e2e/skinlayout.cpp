#include "skinlayout.h"

#include "builtskin.h"
#include "window.h"

namespace desktop {

QRect clientArea(const Window &window)
{
    // A window without the manager's frame has the skin's.
    const QRect geometry = clientGeometry(window);
    const skin::Skin &skin = builtSkin();
    return frameExtents(window).isNull()
               ? geometry.adjusted(skin.border, skin.captionHeight, -skin.border, -skin.border)
               : geometry;
}

QPoint captionButton(const QRect &window, int index)
{
    const skin::Skin &skin = builtSkin();
    const QSize size = skin.captionButtonSize;
    const int right = window.left() + window.width() - skin.captionButtonRight;
    const int left = right - (index + 1) * size.width() - index * skin.captionButtonSpacing;
    return QRect(QPoint(left, window.top() + skin.captionButtonTop), size).center();
}

QPoint captionIcon(const QRect &window)
{
    // The frame draws the icon this big, 2 pixels inside the border, in the caption's middle.
    constexpr int IconSize = 16;
    const skin::Skin &skin = builtSkin();
    const QPoint icon(skin.border + 2, (skin.captionHeight - IconSize) / 2);
    return window.topLeft() + icon + QPoint(IconSize / 2, IconSize / 2);
}

} // namespace desktop
