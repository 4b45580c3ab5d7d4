#include "platform/images.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace platform {
namespace {

QImage readPngFrom(QIODevice &device)
{
    QImageReader reader(&device, QByteArrayLiteral("png"));
    // With the format named and detection off, the reader asks no plugin.
    reader.setAutoDetectImageFormat(false);
    QImage image;
    return reader.read(&image) ? image : QImage();
}

} // namespace

QImage readPng(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    return buffer.open(QIODevice::ReadOnly) ? readPngFrom(buffer) : QImage();
}

QImage readPng(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? readPngFrom(file) : QImage();
}

} // namespace platform
