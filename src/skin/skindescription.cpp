/*
 * Turns INI text into one flat hash in a single pass, carrying the current section from line to
 * line.
 */
#include "skindescription.h"

namespace skin {

Description parseDescription(const QByteArray &text)
{
    Description description;
    QString section;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (QString line : lines) {
        // Cut first, so no value can hold a semicolon.
        if (const qsizetype comment = line.indexOf(u';'); comment >= 0)
            line.truncate(comment);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Under [A], "x = 1=2" gives "A/x" the value "1=2"; a repeated key keeps its last value.
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = line.mid(1, line.size() - 2).trimmed();
        else if (const qsizetype equals = line.indexOf(u'='); equals > 0)
            description.insert(section + u'/' + line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return description;
}

} // namespace skin
