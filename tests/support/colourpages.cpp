/*
 * Carries a page number in the red channel of its background and reads it back from there, so
 * colourOf() and pageOf() must keep the same green, blue and page range.
 */
#include "colourpages.h"

#include <QDir>
#include <QFile>

namespace colourpages {

Rgb colourOf(int pageNumber)
{
    return {pageNumber, 77, 150};
}

std::optional<int> pageOf(Rgb colour)
{
    // (7, 77, 150) is page 7, while (201, 77, 150) is past the last page and gives nothing.
    if (colour.green == 77 && colour.blue == 150 && colour.red >= 1 && colour.red <= 200)
        return colour.red;
    return std::nullopt;
}

bool write(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int page = 1; page <= 200; ++page) {
        QFile file(folder + QStringLiteral("/medic_wine%1.html").arg(page));
        const Rgb c = colourOf(page);
        const QByteArray html = QStringLiteral("<!DOCTYPE html><title>%1</title>"
                                               "<body style=\"margin:0;background:rgb(%2,%3,%4)\"></body>")
                                    .arg(page)
                                    .arg(c.red)
                                    .arg(c.green)
                                    .arg(c.blue)
                                    .toUtf8();
        // The first failure ends the run, and pages written before it stay in the folder.
        if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
            return false;
    }
    return true;
}

} // namespace colourpages
