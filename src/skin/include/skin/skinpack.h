#pragma once

#include "skin/skin.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The packed skin file: a description in INI form and the images it names, in one file.
//
//   "QVSKIN" 0x00 0x01               magic and format version
//   u32 count                        number of entries, little-endian
//   count times: u16 name length, name (UTF-8), u32 data length, data
//
// The description is the entry "skin.ini"; every image it names is an entry of that name (PNG).
namespace skin {

using PackEntry = std::pair<QString, QByteArray>;

QByteArray pack(const QList<PackEntry> &entries);
// Nothing when the data is not a whole, well-formed pack.
std::optional<QList<PackEntry>> unpack(const QByteArray &data);

// Reads and unpacks a skin: nothing when the pack, its description or any image it names cannot be
// read, or the description lacks a value the skin needs.
std::optional<Skin> readSkin(const QByteArray &packed, QString *error = nullptr);
// Reads a skin's description alone, as the skin's maker draws its images from it: the colours and
// measures, with the images left null; nothing when a value the skin needs is missing or the measures
// disagree.
std::optional<Skin> readDescription(const QByteArray &description, QString *error = nullptr);

} // namespace skin
