#pragma once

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

} // namespace skin
