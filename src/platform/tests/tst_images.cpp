/*
 * Checks that platform::readPng decodes the same picture from bytes and from a file, gives a null
 * image for other input, and loads no image plugin on the way. The sample is written once into a
 * temporary folder, and the later tests read it from there. Qt Test runs the slots in the order
 * they are declared, and the plugin check depends on that, as it inspects the whole process after
 * the reads.
 */
#include "platform/images.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Two pixels: red-ish, then blue-ish.
const QByteArray TwoPixels = QByteArray::fromRawData(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x02\x00\x00"
    "\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0f\x49\x44\x41\x54\x78\x9c\x63\x38\x21\xa7\xc1\x15\x75\x07\x00\x07\x9b\x02\x4f"
    "\x15\xf3\x60\xae\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    72);

} // namespace

class tst_Images : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsPng_data();
    void readsPng();
    void refusesWhatIsNotPng_data();
    void refusesWhatIsNotPng();
    // Last: after every kind of read above.
    void asksNoImagePlugin();

private:
    QTemporaryDir m_folder;
    QString m_pngFile;
};

void tst_Images::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_pngFile = m_folder.filePath(u"two.png"_s);
    QFile file(m_pngFile);
    // The byte count catches a short write. The file is closed when this function ends, so its
    // content is on disk before a test reads it.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(TwoPixels) == TwoPixels.size());
}

void tst_Images::readsPng_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("data") << false;
    QTest::newRow("file") << true;
}

void tst_Images::readsPng()
{
    QFETCH(bool, fromFile);
    // The argument's type picks the overload: a QString is a path, a QByteArray the image data
    // itself.
    const QImage image = fromFile ? platform::readPng(m_pngFile) : platform::readPng(TwoPixels);
    QCOMPARE(image.size(), QSize(2, 1));
    QCOMPARE(image.pixel(0, 0), qRgb(200, 30, 40));
    QCOMPARE(image.pixel(1, 0), qRgb(10, 90, 220));
}

void tst_Images::refusesWhatIsNotPng_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("text") << QByteArray("not an image at all");
    // The first 40 of the 72 bytes: it begins as a PNG but ends too early.
    QTest::newRow("cut short") << TwoPixels.first(40);
    // Formats that plugins or other built-in readers would take: never tried.
    QTest::newRow("gif") << QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00"
                                       "\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                                       43);
    QTest::newRow("pdf") << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    QTest::newRow("xpm") << QByteArray("/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #ff0000\", \"a\"};\n");
}

void tst_Images::refusesWhatIsNotPng()
{
    QFETCH(QByteArray, data);
    QVERIFY(platform::readPng(data).isNull());
    QVERIFY(platform::readPng(m_folder.filePath(u"missing.png"_s)).isNull());
}

void tst_Images::asksNoImagePlugin()
{
#ifdef Q_OS_LINUX
    QFile maps(u"/proc/self/maps"_s);
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // A loaded plugin appears in the maps under its path, and Qt keeps its image plugins in a
    // folder of this name.
    QVERIFY2(!mapped.contains("/imageformats/"), "an image plugin was loaded");
#else
    QSKIP("reads the process's maps");
#endif
}

QTEST_GUILESS_MAIN(tst_Images)
#include "tst_images.moc"
