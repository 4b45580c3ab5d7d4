#pragma once

#include "skin/skin.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A skin from its packed file (skinpack.h): the description's colours and measures, and its images.
namespace skin {

// Reads and unpacks a skin: nothing when the pack, its description or any image it names cannot be
// read, or the description lacks a value the skin needs.
std::optional<Skin> readSkin(const QByteArray &packed, QString *error = nullptr);
// Reads a skin's description alone, as the skin's maker draws its images from it: the colours and
// measures, with the images left null; nothing when a value the skin needs is missing or the measures
// disagree.
std::optional<Skin> readDescription(const QByteArray &description, QString *error = nullptr);

// The finer screen scales, in per cent, the description's art is drawn for beside the design's pixels.
QList<int> artScales(const QByteArray &description);
// The name in the pack of an image drawn for `percent` per cent: "frame.png" at 150 is "frame@1.5x.png".
QString scaledImageName(const QString &name, int percent);

} // namespace skin
