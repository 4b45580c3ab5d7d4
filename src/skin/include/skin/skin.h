#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QMargins>
#include <QSize>

#include <memory>

class QPainter;
class QRect;
class QRectF;

namespace skin {

// One of the skin's images, as its maker drew it for the design's pixels and for each finer screen
// scale it lists (a scale counts screen pixels per design pixel). Made of `rows` rows of `columns` cells
// alike; each cell's edges, the slices, stay as they are where a cell is stretched, and its middle
// stretches. The finer images are decoded when first drawn: a screen needs one of them.
class SkinImage
{
public:
    SkinImage() = default;
    SkinImage(QImage image, QMargins slices, int rows = 1, int columns = 1);

    // The image the maker drew for `percent` per cent of the design's pixels, as PNG.
    void addScale(int percent, const QByteArray &png);

    bool isNull() const { return m_image.isNull(); }
    // At the design's pixels.
    const QImage &image() const { return m_image; }
    QMargins slices() const { return m_slices; }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // The scales drawn beside the design's, in per cent, from the smallest.
    QList<int> scales() const { return m_encoded.keys(); }

    struct Art
    {
        QImage image;
        QMargins slices;
        QSize cell;
    };
    // The image for a screen `scale` times the design's pixels: the one drawn for that scale, or where
    // none was, the next finer one (the design's own where none is finer) resampled to it. Its slices
    // and cells are the design's times the scale, rounded.
    Art at(qreal scale) const;

private:
    QImage m_image;
    QMargins m_slices;
    int m_rows = 1;
    int m_columns = 1;
    QMap<int, QByteArray> m_encoded;
    // Shared by the copies, which the style and each frame hold.
    std::shared_ptr<QHash<int, Art>> m_decoded = std::make_shared<QHash<int, Art>>();
};

// A measure of the design's pixels on a screen `scale` times as fine, in whole screen pixels: a line of
// one design pixel is at least one screen pixel.
int devicePixels(int designPixels, qreal scale);

// Drawing in the screen's own pixels, where the skin's art is sharp: a place given in a painter's
// coordinates, its edges rounded to the screen pixels they fall on, so that parts that meet there
// meet on the screen too, whatever the scale.
QRect toDevicePixels(const QPainter *painter, const QRectF &rect);
// The painter's screen pixels per design pixel of a skin drawn `skinScale` times the design's size.
qreal artScale(const QPainter *painter, qreal skinScale);

// While it lives, the painter draws in its device's pixels.
class DevicePixelPainting
{
public:
    explicit DevicePixelPainting(QPainter *painter);
    ~DevicePixelPainting();
    DevicePixelPainting(const DevicePixelPainting &) = delete;
    DevicePixelPainting &operator=(const DevicePixelPainting &) = delete;

private:
    QPainter *m_painter;
};

// Draws `source`'s cell at `row` and `column` into `target` (in the painter's coordinates), its edges
// as they are and its middle stretched, from the art for the screen.
void drawSliced(QPainter *painter, const QRect &target, const SkinImage &source, qreal skinScale, int row = 0,
                int column = 0);
// Draws the cell unstretched, its upper left corner at `topLeft`; returns where, in device pixels.
QRect drawCell(QPainter *painter, const QPoint &topLeft, const SkinImage &source, qreal skinScale, int row, int column);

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

    // How many times the design's size the skin's measures below are: 1 unless the window is drawn
    // larger or smaller than the design in its own coordinates (see scaledSkin).
    qreal scale = 1;

    int captionHeight = 0;
    int border = 0;
    // The two upper corners of a window are rounded off by this many pixels.
    int cornerRadius = 0;

    SkinImage frame;
    // Columns: close, maximize, minimize; rows: normal, under the pointer, pressed.
    SkinImage captionButtons;
    QSize captionButtonSize;
    int captionButtonSpacing = 0;
    int captionButtonTop = 0;
    int captionButtonRight = 0;

    // Rows: normal, pressed, disabled, under the pointer, focused.
    SkinImage button;
    SkinImage statusBar;
    // Rows: track, thumb, thumb under the pointer, thumb pressed, arrow button, under the pointer, pressed.
    SkinImage scrollBar;
    int scrollBarExtent = 0;
    // Rows: menu background, highlighted item.
    SkinImage menu;
};

// The skin with its measures `factor` times as large, for a window drawn that many times the design's
// size; its images stay, and are drawn for the screen's pixels.
Skin scaledSkin(Skin skin, qreal factor);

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
