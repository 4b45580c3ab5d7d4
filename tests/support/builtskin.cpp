/*
 * Reads the skin file named by the QUELVARO_SKIN_FILE macro and shares the one parsed object among
 * its callers.
 */
#include "builtskin.h"

#include "skin/skinreader.h"

#include <QFile>

#include <optional>
#include <utility>

const skin::Skin &builtSkin()
{
    // The lambda runs on the first call alone; the reference returned stays good until static
    // objects are destroyed.
    static const skin::Skin skin = [] {
        const char *path = QUELVARO_SKIN_FILE;
        QFile file(QString::fromUtf8(path));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The skin %s cannot be read: %s", path, qPrintable(file.errorString()));
        QString error;
        std::optional<skin::Skin> read = skin::readSkin(file.readAll(), &error);
        if (!read)
            qFatal("The skin %s cannot be read: %s", path, qPrintable(error));
        return *std::move(read);
    }();
    return skin;
}
