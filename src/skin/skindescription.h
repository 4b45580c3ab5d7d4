#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace skin {

// A skin's description as written: [Section] lines and Key=Value lines; ";" starts a comment.
using Description = QHash<QString, QString>; // "Section/Key" -> value

Description parseDescription(const QByteArray &text);

} // namespace skin
