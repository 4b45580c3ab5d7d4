#pragma once

#include <QPoint>
#include <QRect>

namespace desktop {

struct Window;

// The window's client area on the screen: inside the skin's own frame when the window draws one.
QRect clientArea(const Window &window);

// The skin's caption is drawn, not made of controls, so its parts are placed by the skin's measures,
// for a window whose outer rectangle is `window`: the buttons from the right edge (0 close,
// 1 maximize, 2 minimize) and the icon. The measures are the built skin file's, as the program reads
// them.
QPoint captionButton(const QRect &window, int index);
QPoint captionIcon(const QRect &window);

} // namespace desktop
