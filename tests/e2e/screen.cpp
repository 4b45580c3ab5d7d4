/*
 * Looks at the screen through command-line tools, xdotool for its size and import for its pixels,
 * and judges or stores the images.
 */
#include "screen.h"

#include "harness_p.h"
#include "tools.h"

#include <QDir>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace desktop {

QSize screenSize()
{
    const QString geometry = tool(u"xdotool"_s, {u"getdisplaygeometry"_s}).trimmed();
    const QStringList parts = geometry.split(u' ');
    // "1280 720" gives two parts and a size of 1280 by 720; any other number of parts gives an
    // invalid QSize.
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

QImage screenshot()
{
    return QImage::fromData(detail::toolOutput(u"import"_s, {u"-window"_s, u"root"_s, u"png:-"_s}), "PNG");
}

bool isDrawn(const QImage &image)
{
    if (image.isNull())
        return false;
    // The first pixel stands for the background: one that differs anywhere is enough, and a
    // single-colour image is scanned to its end.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

QString keepScreenshot(const QImage &image, const QString &name)
{
    const QString folder = QDir::current().absoluteFilePath(u"screenshots"_s);
    QDir().mkpath(folder);
    // The name alone makes the path, so a later image of the same name replaces the earlier one.
    QString path = folder + u'/' + name + u".png";
    image.save(path);
    return path;
}

} // namespace desktop
