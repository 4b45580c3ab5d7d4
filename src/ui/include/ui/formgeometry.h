#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// The window's geometry rules, free of widgets: scaling to the text height and centring on the desktop.
namespace formgeometry {

// The description's sizes were made for this resolution and this height of "0" in the window font.
inline constexpr int DesignPixelsPerInch = 96;
inline constexpr int DesignTextHeight = 19;
// Height of the window font's characters, in pixels at the design resolution.
inline constexpr int DesignFontHeight = 13;

// value * numerator / denominator, rounded to the nearest whole number, halves away from zero.
int mulDiv(int value, int numerator, int denominator);

// The window font's character height at a display resolution.
int fontHeightAt(int pixelsPerInch);

// A control's place scaled by textHeight / DesignTextHeight: its edges are scaled, and the size is
// what lies between the scaled edges.
QRect scaleRect(const QRect &rect, int textHeight);
QSize scaleSize(const QSize &size, int textHeight);

// Where a window of the given outer size goes so that it stands centred on the whole desktop.
QPoint desktopCenter(const QSize &outer, const QRect &desktop);

// The window's outer size, when the frame reported around its client area can be trusted: a frame
// always encloses its client area. While a window manager is still building its frame it can report
// one that does not (seen: 1 x 1), and nothing can be placed by that.
std::optional<QSize> outerSize(const QRect &client, const QRect &frame);

} // namespace formgeometry
