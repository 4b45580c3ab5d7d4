#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QSize>

class QPainter;
class QRect;

namespace skin {

// An image whose edges stay as they are while its middle stretches: the stretchable part lies inside
// the slices.
struct SlicedImage
{
    QImage image;
    QMargins slices;
    bool isNull() const { return image.isNull(); }
};

// Draws `source`'s row `row` of `rowHeight` (all of it when rowHeight is 0) into `target`, its edges
// as they are and its middle stretched.
void drawSliced(QPainter *painter, const QRect &target, const SlicedImage &source, int row = 0, int rowHeight = 0);

// Everything a skin file holds, unpacked: its colours, its frame's measures and its images.
struct Skin
{
    QColor face;      // window and tab pages
    QColor highlight; // selection
    QColor highlightText;
    QColor text;
    QColor disabledText;
    QColor captionText;
    QColor listBorder; // the outer line of a list's border; the inner one is the face colour
    QColor cutOut;     // pixels of this colour in the frame images are cut out of the window

    int captionHeight = 0;
    int border = 0;
    // The two upper corners of a window are rounded off by this many pixels.
    int cornerRadius = 0;

    SlicedImage frame;
    // Columns: close, maximize, minimize; rows: normal, under the pointer, pressed.
    QImage captionButtons;
    QSize captionButtonSize;
    int captionButtonSpacing = 0;
    int captionButtonTop = 0;
    int captionButtonRight = 0;

    // Rows: normal, pressed, disabled, under the pointer, focused.
    SlicedImage button;
    SlicedImage statusBar;
    // Rows: track, thumb, thumb under the pointer, thumb pressed, arrow button, under the pointer, pressed.
    SlicedImage scrollBar;
    int scrollBarExtent = 0;
    // Rows: menu background, highlighted item.
    SlicedImage menu;
};

// Whether the pixel at (x, y), counted from a corner's own pixel towards the window's inside, lies outside
// a corner rounded off by `radius` pixels: outside the quarter circle of that radius.
constexpr bool isRoundedOff(int x, int y, int radius)
{
    if (x < 0 || y < 0 || x >= radius || y >= radius)
        return false;
    // Measured from the pixels' centres, in half pixels.
    const int dx = 2 * (radius - x) - 1, dy = 2 * (radius - y) - 1;
    return dx * dx + dy * dy > 4 * radius * radius;
}

} // namespace skin
