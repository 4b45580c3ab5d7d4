#pragma once

#include "skin/skin.h"

#include <QMargins>
#include <QRect>
#include <QSize>

// Where the skin's frame puts its parts, from the skin's measures, in a window's own coordinates:
// what the frame draws and hit-tests, and where the tests and the benchmark find it on screen.
namespace skin {

// The caption's icon is drawn this big at the design's scale.
inline constexpr int CaptionIconSize = 16;

// The frame around the client area: the borders and the caption strip.
QMargins frameMargins(const Skin &skin);

// The outer size of a window whose client area has the given size.
QSize outerSize(const Skin &skin, const QSize &client);

// The caption strip across a window `outerWidth` pixels wide.
QRect captionRect(const Skin &skin, int outerWidth);

// The caption button at `place` from the right edge (0 is the rightmost, the close button) in a
// window `outerWidth` pixels wide.
QRect captionButtonRect(const Skin &skin, int outerWidth, int place);

// The caption's icon: just inside the left border, in the caption's middle.
QRect captionIconRect(const Skin &skin);

} // namespace skin
