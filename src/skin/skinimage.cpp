/*
 * Supplies the skin's images at the scale the painter really draws at, and paints them pixel for
 * pixel on the device. A SkinImage holds a grid of equal cells: the design image, and finer PNG
 * drawings that stay encoded until a scale calls for them. Its at() picks or resamples the art for
 * one scale and caches it by whole percent. drawSliced() and drawCell() get that scale from
 * artScale(), fetch the art, place it with toDevicePixels() and draw with the painter's transform
 * undone.
 */
#include "platform/images.h"
#include "skin/skin.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace skin {
namespace {

// The key of both the cache and the finer drawings: 1.5 gives 150, and scales that round to the
// same percent share one entry.
int percentOf(qreal scale)
{
    return qRound(scale * 100);
}

// Each side goes through devicePixels(), so a slice that exists in the design never shrinks to
// nothing.
QMargins scaledMargins(const QMargins &m, qreal scale)
{
    return {devicePixels(m.left(), scale), devicePixels(m.top(), scale), devicePixels(m.right(), scale),
            devicePixels(m.bottom(), scale)};
}

// Each cell resampled by itself, so that no cell's edge takes colour from its neighbour's.
QImage resampled(const QImage &source, int rows, int columns, const QSize &cell)
{
    QImage image(cell.width() * columns, cell.height() * rows, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the cells are blended onto them.
    image.fill(Qt::transparent);
    const QSize from(source.width() / columns, source.height() / rows);
    QPainter painter(&image);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QImage part = source.copy(QRect(QPoint(column * from.width(), row * from.height()), from))
                                    .scaled(cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(QPoint(column * cell.width(), row * cell.height()), part);
        }
    }
    return image;
}

} // namespace

// Rows and columns are at least 1, because at() divides by them.
SkinImage::SkinImage(QImage image, QMargins slices, int rows, int columns)
    : m_image(std::move(image))
    , m_slices(slices)
    , m_rows(std::max(rows, 1))
    , m_columns(std::max(columns, 1))
{}

// Keeps the PNG encoded. A percent of 100 or less is ignored, since the design image serves 100
// itself. The cache is emptied because art already resampled may now have a better source.
void SkinImage::addScale(int percent, const QByteArray &png)
{
    if (percent > 100)
        m_encoded.insert(percent, png);
    m_decoded->clear();
}

int devicePixels(int designPixels, qreal scale)
{
    if (designPixels == 0)
        return 0;
    return std::max(1, qRound(designPixels * scale));
}

// Tries, in order, the cache, the design image at 100 percent, the drawing made for this percent,
// and a resampled one. With drawings at 150 and 200, a scale of 1.75 shrinks the 200 drawing, and
// a scale of 2.5 enlarges it.
SkinImage::Art SkinImage::at(qreal scale) const
{
    const int percent = percentOf(scale);
    if (const auto found = m_decoded->constFind(percent); found != m_decoded->cend())
        return *found;
    const QSize designCell(m_image.width() / m_columns, m_image.height() / m_rows);
    Art art;
    if (percent == 100 || m_image.isNull()) {
        art = {m_image, m_slices, designCell};
    } else {
        // The cell is rounded, not the whole image, so that the cells stay equal: three 21-pixel
        // columns at 1.25 are 3 times 26, that is 78, where 63 scaled at once would give 79.
        art.cell = QSize(devicePixels(designCell.width(), scale), devicePixels(designCell.height(), scale));
        art.slices = scaledMargins(m_slices, scale);
        // A drawn image that does not have the measures of its scale is not used.
        const auto drawn = [&](int at) {
            QImage image = platform::readPng(m_encoded.value(at));
            const QSize cell(devicePixels(designCell.width(), at / 100.0),
                             devicePixels(designCell.height(), at / 100.0));
            // Later code finds a cell by multiplying its row and column, so an image of another
            // size would show parts of the wrong cells.
            if (image.size() != QSize(cell.width() * m_columns, cell.height() * m_rows))
                return QImage();
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        art.image = m_encoded.contains(percent) ? drawn(percent) : QImage();
        if (art.image.isNull()) {
            // The next finer drawing, else the finest there is.
            QImage source;
            for (auto it = m_encoded.lowerBound(percent); it != m_encoded.cend() && source.isNull(); ++it)
                source = drawn(it.key());
            // Reached with a null source only when no finer drawing was usable. Keys ascend, so
            // walking backwards meets the finest of the coarser ones first.
            const QList<int> coarser = m_encoded.keys();
            for (auto it = coarser.crbegin(); it != coarser.crend() && source.isNull(); ++it)
                source = *it < percent ? drawn(*it) : QImage();
            art.image = resampled(source.isNull() ? m_image : source, m_rows, m_columns, art.cell);
        }
    }
    m_decoded->insert(percent, art);
    return art;
}

// The length of the transformed horizontal unit, so that a rotation does not change the scale. A
// skin scale of 1.5 on a painter that doubles gives 3.
qreal artScale(const QPainter *painter, qreal skinScale)
{
    const QTransform device = painter->deviceTransform();
    return skinScale * std::hypot(device.m11(), device.m12());
}

// Rounds the edges and not the size, so that rectangles that touch still touch on the device. At
// 1.25, one from 1 to 3 covers pixels 1 to 3, and its neighbour from 3 starts at pixel 4. The 1 is
// taken off because QRect's right and bottom are inclusive.
QRect toDevicePixels(const QPainter *painter, const QRectF &rect)
{
    const QRectF device = painter->deviceTransform().mapRect(rect);
    return {QPoint(qRound(device.left()), qRound(device.top())),
            QPoint(qRound(device.right()) - 1, qRound(device.bottom()) - 1)};
}

// Call artScale() and toDevicePixels() before creating this: afterwards the painter maps one to
// one, and both would answer for that.
DevicePixelPainting::DevicePixelPainting(QPainter *painter)
    : m_painter(painter)
{
    painter->save();
    // What maps the painter's coordinates onto the device, undone: the world transform that leaves
    // the device's pixels as they are.
    painter->setWorldTransform(painter->deviceTransform().inverted() * painter->worldTransform());
}

// Matches the save() of the constructor, so any save() made in between must have been restored by
// now.
DevicePixelPainting::~DevicePixelPainting()
{
    m_painter->restore();
}

// Corners keep their slice size, edges stretch along one direction and the centre along both.
void drawSliced(QPainter *painter, const QRect &target, const SkinImage &source, qreal skinScale, int row, int column)
{
    if (source.isNull() || target.isEmpty())
        return;
    const QRect to = toDevicePixels(painter, target);
    const SkinImage::Art art = source.at(artScale(painter, skinScale));
    const QRect from(QPoint(column * art.cell.width(), row * art.cell.height()), art.cell);
    const QMargins m = art.slices;
    // Columns and rows of the nine parts, in the source and in the target.
    const int sx[] = {from.left(), from.left() + m.left(), from.right() + 1 - m.right(), from.right() + 1};
    const int sy[] = {from.top(), from.top() + m.top(), from.bottom() + 1 - m.bottom(), from.bottom() + 1};
    // Where the target is too small for both slices, the first gets at most half and the second
    // what remains. Slices of 8 and 8 in a width of 10 become 5 and 5, which leaves the middle
    // column empty.
    const int left = std::min(m.left(), to.width() / 2), right = std::min(m.right(), to.width() - left);
    const int top = std::min(m.top(), to.height() / 2), bottom = std::min(m.bottom(), to.height() - top);
    const int tx[] = {to.left(), to.left() + left, to.right() + 1 - right, to.right() + 1};
    const int ty[] = {to.top(), to.top() + top, to.bottom() + 1 - bottom, to.bottom() + 1};
    const DevicePixelPainting device(painter);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const QRect into(QPoint(tx[x], ty[y]), QPoint(tx[x + 1] - 1, ty[y + 1] - 1));
            const QRect part(QPoint(sx[x], sy[y]), QPoint(sx[x + 1] - 1, sy[y + 1] - 1));
            // A slice of zero, or a middle squeezed away, gives an empty part, and there is
            // nothing to draw for it.
            if (!into.isEmpty() && !part.isEmpty())
                painter->drawImage(into, art.image, part);
        }
    }
}

// Draws the cell unstretched and returns the place it took in device pixels, not in the painter's
// coordinates; empty without an image.
QRect drawCell(QPainter *painter, const QPoint &topLeft, const SkinImage &source, qreal skinScale, int row, int column)
{
    if (source.isNull())
        return {};
    const SkinImage::Art art = source.at(artScale(painter, skinScale));
    // The unit square serves only to round the corner as toDevicePixels() does; the size comes
    // from the art.
    const QRect to(toDevicePixels(painter, QRectF(topLeft, QSizeF(1, 1))).topLeft(), art.cell);
    const DevicePixelPainting device(painter);
    painter->drawImage(to.topLeft(), art.image,
                       QRect(QPoint(column * art.cell.width(), row * art.cell.height()), art.cell));
    return to;
}

// The images are left alone, as painting picks their art by skin.scale. Measures are rounded at
// each call, so scale from the design's skin: 23 times 1.5 is 35, and doubled again 70, whereas 23
// times 3 is 69.
Skin scaledSkin(Skin skin, qreal factor)
{
    const auto scaled = [factor](int &measure) { measure = qRound(measure * factor); };
    skin.scale *= factor;
    scaled(skin.captionHeight);
    scaled(skin.border);
    scaled(skin.cornerRadius);
    skin.captionButtonSize =
        QSize(qRound(skin.captionButtonSize.width() * factor), qRound(skin.captionButtonSize.height() * factor));
    scaled(skin.captionButtonSpacing);
    scaled(skin.captionButtonTop);
    scaled(skin.captionButtonRight);
    scaled(skin.scrollBarExtent);
    return skin;
}

} // namespace skin
