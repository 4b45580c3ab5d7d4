/*
 * Computes the frame's rectangles from the skin's measures alone, keeping no state; outerSize
 * grows the client by frameMargins, so the two agree.
 */
#include "skin/framegeometry.h"

namespace skin {

QMargins frameMargins(const Skin &skin)
{
    return {skin.border, skin.captionHeight, skin.border, skin.border};
}

QSize outerSize(const Skin &skin, const QSize &client)
{
    return client.grownBy(frameMargins(skin));
}

QRect captionRect(const Skin &skin, int outerWidth)
{
    return {0, 0, outerWidth, skin.captionHeight};
}

QRect captionButtonRect(const Skin &skin, int outerWidth, int place)
{
    const QSize size = skin.captionButtonSize;
    const int right = outerWidth - skin.captionButtonRight;
    // For an outer width of 200, a right inset of 5, buttons 20 wide and a spacing of 2, place 0
    // starts at 175 and place 1 at 153.
    const int left = right - (place + 1) * size.width() - place * skin.captionButtonSpacing;
    return {QPoint(left, skin.captionButtonTop), size};
}

QRect captionIconRect(const Skin &skin)
{
    const int size = qRound(CaptionIconSize * skin.scale);
    return {skin.border + qRound(2 * skin.scale), (skin.captionHeight - size) / 2, size, size};
}

} // namespace skin
