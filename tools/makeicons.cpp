// Renders the program's icon from its SVG source: the PNG sizes a Linux desktop looks for, and the
// Windows icon with its eleven images (16, 32 and 48 pixels at 4 and 8 bits per pixel; 16, 32, 48, 64
// and 256 at 32 bits, the 256 one stored as PNG).
//
//   makeicons <icon.svg> <output folder> <icon name> <size>...
//
//   makeicons <icon.svg> <output folder> <icon name>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Draws the SVG over the whole square. The fill comes first because a new QImage's pixels are
// uninitialised, and what the drawing leaves uncovered has to stay transparent for the icon's
// alpha and mask.
QImage render(QSvgRenderer &svg, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    return image;
}

// Appends a number lowest byte first, whatever the host's own order. Callers name the type because
// it sets the field's width: put<quint16>(out, 1) adds the bytes 01 00, put<quint32> would add
// four.
template <class Int> void put(QByteArray &out, Int value)
{
    char bytes[sizeof(Int)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(Int));
}

// The sixteen colours of the standard Windows palette.
QList<QRgb> sixteenColours()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// One image of an icon file in the bitmap form: a header, a palette for 4 and 8 bits, the colour
// rows and the transparency mask, both bottom up.
QByteArray bitmapEntry(const QImage &source, int bits)
{
    const int size = source.width();
    QImage indexed;
    // ThresholdDither maps each pixel to a near colour instead of scattering dots, which would
    // show at these sizes. At 4 bits the palette is the fixed one; at 8 bits Qt chooses it. At 32
    // bits `indexed` stays null and is not used for pixels.
    if (bits == 4)
        indexed = source.convertToFormat(QImage::Format_Indexed8, sixteenColours(), Qt::ThresholdDither);
    else if (bits == 8)
        indexed = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QList<QRgb> palette = indexed.colorTable();
    // The palette is brought to its full length, 16 or 256 entries, so that the colour rows start
    // where the header's count says they do. At 32 bits there is none.
    palette.resize(bits == 32 ? 0 : 1 << bits);

    QByteArray out;
    // The 40-byte bitmap header, which opens with its own length. Order and width of the fields
    // are fixed by the format.
    put<quint32>(out, 40);
    put<qint32>(out, size);
    put<qint32>(out, size * 2); // colour rows and mask rows
    put<quint16>(out, 1);
    put<quint16>(out, quint16(bits));
    put<quint32>(out, 0);
    put<quint32>(out, 0);
    put<qint32>(out, 0);
    put<qint32>(out, 0);
    put<quint32>(out, bits == 32 ? 0 : quint32(palette.size()));
    put<quint32>(out, 0);
    for (const QRgb colour : std::as_const(palette)) {
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
        out.append(char(0));
    }
    // Rows are padded to whole groups of four bytes: 48 pixels at 4 bits are 192 bits, so 24
    // bytes; 16 pixels at 4 bits take 8.
    const int rowBytes = ((size * bits + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < size; ++x) {
            if (bits == 32) {
                const QRgb pixel = source.pixel(x, y);
                const qsizetype at = 4 * qsizetype(x);
                row[at] = char(qBlue(pixel));
                row[at + 1] = char(qGreen(pixel));
                row[at + 2] = char(qRed(pixel));
                row[at + 3] = char(qAlpha(pixel));
            } else if (bits == 8) {
                row[x] = char(indexed.pixelIndex(x, y));
            } else {
                // Two pixels share a byte, the left one in the high half: indexes 3 and 10 give
                // 0x3A. The OR keeps the half already written.
                row[x / 2] = char(row[x / 2] | (indexed.pixelIndex(x, y) << (x % 2 ? 0 : 4)));
            }
        }
        out += row;
    }
    // One bit for each pixel, padded like the colour rows: a width of 48 needs 6 bytes and takes
    // 8.
    const int maskBytes = ((size + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskBytes, '\0');
        for (int x = 0; x < size; ++x) {
            // A set bit means transparent, and the highest bit is the leftmost pixel: x = 10 sets
            // 0x20 in byte 1. Alpha is cut at half, as one bit has no steps between.
            if (qAlpha(source.pixel(x, y)) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out += row;
    }
    return out;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    // (The writer opens the buffer itself.)
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds the images before the directory, because each directory entry needs its image's length
// and offset. The directory and the data must keep the same order.
QByteArray iconFile(QSvgRenderer &svg)
{
    struct Entry
    {
        int size, bits;
    };
    const Entry entries[] = {{16, 4},  {32, 4},  {48, 4},  {16, 8},  {32, 8},  {48, 8},
                             {16, 32}, {32, 32}, {48, 32}, {64, 32}, {256, 32}};
    QList<QByteArray> images;
    for (const Entry &entry : entries) {
        const QImage image = render(svg, entry.size);
        images.append(entry.size == 256 ? pngOf(image) : bitmapEntry(image, entry.bits));
    }
    QByteArray out;
    const auto count = quint16(std::size(entries));
    put<quint16>(out, 0);
    put<quint16>(out, 1);
    put<quint16>(out, count);
    // The data begins after the 6-byte file header and a 16-byte entry for each image: 6 + 16 * 11
    // = 182. The first image, 16 pixels at 4 bits, takes 40 + 64 + 128 + 64 = 296 bytes, so the
    // second begins at 478.
    quint32 offset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        const Entry &entry = entries[i];
        // Width and height have one byte each, which cannot hold 256; the format writes that as 0.
        out.append(char(entry.size == 256 ? 0 : entry.size));
        out.append(char(entry.size == 256 ? 0 : entry.size));
        // The colour count is a single byte too: 16 fits, while 256 colours and no palette are
        // both written as 0.
        out.append(char(entry.bits == 4 ? 16 : 0));
        out.append(char(0));
        put<quint16>(out, 1);
        put<quint16>(out, quint16(entry.bits));
        put<quint32>(out, quint32(images[i].size()));
        put<quint32>(out, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray &image : std::as_const(images))
        out += image;
    return out;
}

bool write(const QString &path, const QByteArray &data)
{
    // The sizes' folders are made on the way; if that fails, opening the file fails as well and
    // reports it.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to be set before the application object is built, which loads the platform plugin;
    // "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 5) {
        std::fputs("usage: makeicons <icon.svg> <output folder> <icon name> <size>...\n", stderr);
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "makeicons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        // Both %2 marks take the size, so 48 gives "hicolor/48x48/apps/".
        const QString path = u"%1/hicolor/%2x%2/apps/%3.png"_s.arg(out).arg(size).arg(name);
        if (!write(path, pngOf(render(svg, size)))) {
            std::fprintf(stderr, "makeicons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // The Windows icon holds its own fixed set of sizes, whatever sizes the command line lists.
    if (!write(out + u"/quelvaro.ico", iconFile(svg))) {
        std::fputs("makeicons: cannot write the Windows icon\n", stderr);
        return 1;
    }
    return 0;
}
