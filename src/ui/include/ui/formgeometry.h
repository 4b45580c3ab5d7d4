#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <optional>

// The window's geometry rules, free of widgets: scaling to the text height and centring on the desktop.
namespace formgeometry {

// The description's sizes were made for this resolution and this height of "0" in the window font.
inline constexpr int DesignPixelsPerInch = 96;
inline constexpr int DesignTextHeight = 19;
// Height of the window font's characters, in pixels at the design resolution.
inline constexpr int DesignFontHeight = 13;

// The window's one scale against the description's sizes, in the window's own coordinates, whatever
// share of the screen's scale the toolkit leaves to them: the display's resolution against the
// design's, times the text height of "0" in the window's face at the design's font height against the
// design's. (The design's rule, with the resolution's share exact rather than through a font height
// rounded to whole pixels: 1 at the design's resolution and text height, and the same screen size at
// every setting of the toolkit's scaling.)
qreal windowScale(qreal pixelsPerInch, int designFontTextHeight);

// The window's scale, where the window at `scale` would not fit the screen's `available` area: the
// largest at which it fits, in steps of a quarter of a screen pixel per design pixel (the steps the
// skin's art is drawn for), never below the design's own pixels. `designOuter` is its outer size at
// the design's scale, `devicePixelRatio` the screen pixels of one of the window's.
qreal fittingScale(qreal scale, const QSize &designOuter, const QSize &available, qreal devicePixelRatio);

// A control's place scaled by `scale`: its edges are scaled, and the size is what lies between the
// scaled edges.
QRect scaleRect(const QRect &rect, qreal scale);
QSize scaleSize(const QSize &size, qreal scale);

// Where a window of the given outer size goes so that it stands centred on the whole desktop.
QPoint desktopCenter(const QSize &outer, const QRect &desktop);

// The window's outer size, when the frame reported around its client area can be trusted: a frame
// always encloses its client area. While a window manager is still building its frame it can report
// one that does not (seen: 1 x 1), and nothing can be placed by that.
std::optional<QSize> outerSize(const QRect &client, const QRect &frame);

} // namespace formgeometry
