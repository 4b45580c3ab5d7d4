// The packed skin file: what reads, and what is refused as unreadable.
#include "skin/skinpack.h"
#include "skin/skinreader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The path is set by the build. A file that cannot be opened gives an empty array, which the
// reader refuses like any other unreadable skin.
QByteArray builtSkinFile()
{
    QFile file(QString::fromUtf8(QUELVARO_SKIN_FILE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<skin::PackEntry> builtEntries()
{
    return skin::unpack(builtSkinFile()).value_or(QList<skin::PackEntry>());
}

// The built skin with the named entry's data replaced. A name that is not there changes nothing
// and adds nothing.
QByteArray withEntry(const QString &name, const QByteArray &data)
{
    QList<skin::PackEntry> entries = builtEntries();
    for (auto &entry : entries) {
        if (entry.first == name)
            entry.second = data;
    }
    return skin::pack(entries);
}

// The data of one entry of the built skin, or an empty array when there is none of that name.
QByteArray entry(const QString &name)
{
    for (const auto &[entryName, data] : builtEntries()) {
        if (entryName == name)
            return data;
    }
    return {};
}

QByteArray withoutEntry(const QString &name)
{
    QList<skin::PackEntry> entries = builtEntries();
    entries.removeIf([&](const skin::PackEntry &entry) { return entry.first == name; });
    return skin::pack(entries);
}

// The built skin with a piece of its description's text replaced. If `from` does not occur, the
// skin stays good, and a row that expects it to be refused fails, so a changed description cannot
// go unnoticed.
QByteArray withDescriptionLine(const QByteArray &from, const QByteArray &to)
{
    for (const auto &[name, data] : builtEntries()) {
        if (name == u"skin.ini")
            return withEntry(name, QByteArray(data).replace(from, to));
    }
    return {};
}

} // namespace

class tst_SkinPack : public QObject
{
    Q_OBJECT

private slots:
    void builtSkinReads();
    void packRoundTrips();
    void unreadable_data();
    void unreadable();
    void artFollowsTheMeasures_data();
    void artFollowsTheMeasures();
    void finerArtIsDrawnNotResampled();
    void finerArtCanBeMissing_data();
    void finerArtCanBeMissing();
};

void tst_SkinPack::builtSkinReads()
{
    QString error;
    const std::optional<skin::Skin> skin = skin::readSkin(builtSkinFile(), &error);
    if (!skin)
        QFAIL(qPrintable(error));
    QCOMPARE(skin->face, QColor(237, 237, 237));
    QCOMPARE(skin->highlight, QColor(176, 0, 0));
    QCOMPARE(skin->listBorder, QColor(172, 168, 153));
    QCOMPARE(skin->captionHeight, 28);
    QCOMPARE(skin->border, 4);
    // The image has to divide into five equal rows, since a row is found by multiplying its number
    // by the row height.
    QCOMPARE(skin->button.image().height() % 5, 0);
    // The upper corners are rounded by the description's one setting; the frame's images leave its
    // corners to it.
    QCOMPARE(skin->cornerRadius, 4);
    QCOMPARE(skin->cutOut, QColor(255, 0, 255));
    const QImage &frame = skin->frame.image();
    QVERIFY(frame.pixelColor(0, 0) != skin->cutOut);
    QVERIFY(frame.pixelColor(frame.width() - 1, 0) != skin->cutOut);
}

void tst_SkinPack::packRoundTrips()
{
    // Covers a plain entry, a name outside ASCII, data too long for a 16 bit length (70000 is more
    // than 65535) and an entry with no data. The order must survive too, as the lists are compared
    // whole.
    const QList<skin::PackEntry> entries = {{u"a"_s, "1"}, {u"名"_s, QByteArray(70000, 'x')}, {u"empty"_s, {}}};
    QCOMPARE(skin::unpack(skin::pack(entries)), std::optional(entries));
}

void tst_SkinPack::unreadable_data()
{
    QTest::addColumn<QByteArray>("packed");
    // The rows below each spoil one thing in this good file, so a refusal can be put down to that
    // one thing.
    const QByteArray good = builtSkinFile();
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("garbage") << QByteArray("this is not a skin file at all");
    QTest::newRow("truncated") << good.left(good.size() / 2);
    // A whole skin followed by one more byte is refused as well: the entries have to use up the
    // file.
    QTest::newRow("one byte too many") << good + 'x';
    // Swaps the first six bytes for six others, so the rest of the file stays where it was.
    QTest::newRow("wrong magic") << QByteArray("QVSKIM") + good.mid(6);
    QTest::newRow("no description") << withoutEntry(u"skin.ini"_s);
    QTest::newRow("an image missing") << withoutEntry(u"frame.png"_s);
    QTest::newRow("an image broken") << withEntry(u"button.png"_s, "not a PNG");
    // Two numbers where a colour has three.
    QTest::newRow("a colour unreadable") << withDescriptionLine("Face=237,237,237", "Face=237,237");
    QTest::newRow("a measure unreadable") << withDescriptionLine("CaptionHeight=28", "CaptionHeight=tall");
}

void tst_SkinPack::unreadable()
{
    QFETCH(QByteArray, packed);
    QString error;
    QVERIFY(!skin::readSkin(packed, &error));
    // A refusal must come with a reason for the caller to show.
    QVERIFY(!error.isEmpty());
}

void tst_SkinPack::artFollowsTheMeasures_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("makes");
    // An empty `from` leaves the description as it stands.
    QTest::newRow("as it is") << QByteArray() << QByteArray() << true;
    // The frame's upper slice has to match the caption's height, so a taller caption brings its
    // own Slices line with 32 in second place. The last row leaves that out and is refused.
    QTest::newRow("a taller caption") << QByteArray("CaptionHeight=28\n")
                                      << QByteArray("CaptionHeight=32\n").append("Slices=8,32,8,4\n") << true;
    QTest::newRow("larger caption buttons") << QByteArray("Size=21,21") << QByteArray("Size=25,23") << true;
    QTest::newRow("a wider scroll bar") << QByteArray("Extent=17") << QByteArray("Extent=19") << true;
    QTest::newRow("wider borders") << QByteArray("Border=4\n") << QByteArray("Border=6\nSlices=8,28,8,6\n") << true;
    // The frame's slices would cut the caption strip.
    QTest::newRow("a caption its slices disagree with")
        << QByteArray("CaptionHeight=28") << QByteArray("CaptionHeight=30") << false;
}

void tst_SkinPack::artFollowsTheMeasures()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, makes);
    QFile source(QString::fromUtf8(QUELVARO_SKIN_DESCRIPTION));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray description = source.readAll();
    if (!from.isEmpty()) {
        // Makes sure the text to change is really there; without it the row would quietly test the
        // unchanged description.
        QVERIFY(description.contains(from));
        // A changed measure's own line goes; a new Slices line stands after the section's own one.
        description.replace(from, to);
        if (to.contains("Slices="))
            description.replace("Slices=8,28,8,4\n", "");
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile changed(folder.filePath(u"skin.ini"_s));
    // The file is closed before the maker starts, so that all of it is on disk when the other
    // process reads it.
    QVERIFY(changed.open(QIODevice::WriteOnly) && changed.write(description) == description.size());
    changed.close();

    QProcess maker;
    // Runs the maker as a program of its own, with the description to read and the skin to write.
    // No images are put in the folder: they have to come from the maker.
    maker.start(QString::fromUtf8(QUELVARO_MAKESKIN), {changed.fileName(), folder.filePath(u"made.skin"_s)});
    QVERIFY(maker.waitForFinished(30000));
    // Works both ways: a good description must succeed, and one that disagrees with itself must
    // end with an error code.
    QCOMPARE(maker.exitCode() == 0, makes);
    if (!makes) {
        // When the maker refuses, it has to say why.
        QVERIFY(!maker.readAllStandardError().isEmpty());
        return;
    }
    QFile made(folder.filePath(u"made.skin"_s));
    QVERIFY(made.open(QIODevice::ReadOnly));
    QString error;
    const std::optional<skin::Skin> skin = skin::readSkin(made.readAll(), &error);
    if (!skin)
        QFAIL(qPrintable(error));
    // Every image is drawn to the measure that places it, at the design's pixels and at each finer
    // scale, where every measure is the design's times the scale.
    QList<int> scales = skin::artScales(description);
    QVERIFY(scales.contains(150) && scales.contains(200));
    // The list holds the finer scales only, so the design's own size is put in front and goes
    // through the same checks.
    scales.prepend(100);
    for (const int percent : std::as_const(scales)) {
        const qreal scale = percent / 100.0;
        // Turns a design measure into pixels at this scale with the skin's own function, so that
        // the test rounds as the code does. At 150 percent the caption's 28 becomes 42 and the
        // border's 4 becomes 6.
        const auto px = [scale](int design) { return skin::devicePixels(design, scale); };
        const skin::SkinImage::Art art = skin->frame.at(scale);
        const QImage &frame = art.image;
        const int caption = px(skin->captionHeight), border = px(skin->border);
        QCOMPARE(art.slices.top(), caption);
        // Something must be left between the slices for the middle part to stretch.
        QVERIFY(frame.height() > caption + border);
        QVERIFY(frame.width() > art.slices.left() + art.slices.right());
        // The caption strip and the borders are as deep as their measures, round an empty middle.
        const int middle = frame.width() / 2;
        const auto opaque = [&](int x, int y) { return frame.pixelColor(x, y).alpha() == 255; };
        const auto clear = [&](int x, int y) { return frame.pixelColor(x, y).alpha() == 0; };
        // Checks both sides of each edge, so a strip one pixel too deep or too shallow is caught.
        // For the design's caption of 28, row 27 is opaque and row 28 is clear.
        QVERIFY(opaque(middle, caption - 1) && clear(middle, caption));
        QVERIFY(clear(middle, frame.height() - border - 1) && opaque(middle, frame.height() - border));
        QVERIFY(opaque(border - 1, caption) && clear(border, caption));
        // The dark outline is as wide on every side.
        const QColor outline = frame.pixelColor(0, caption + 1);
        // Counts the pixels of the outline's colour from an edge inwards, stopping at the first
        // other colour or at the end of the image.
        const auto outlineWidth = [&](QPoint from, QPoint step) {
            int width = 0;
            for (QPoint at = from; frame.rect().contains(at) && frame.pixelColor(at) == outline; at += step)
                ++width;
            return width;
        };
        const int line = px(1);
        QCOMPARE(outlineWidth(QPoint(0, caption + 1), QPoint(1, 0)), line);
        QCOMPARE(outlineWidth(QPoint(frame.width() - 1, caption + 1), QPoint(-1, 0)), line);
        QCOMPARE(outlineWidth(QPoint(middle, frame.height() - 1), QPoint(0, -1)), line);
        QCOMPARE(outlineWidth(QPoint(middle, 0), QPoint(0, 1)), line);

        const QSize button(px(skin->captionButtonSize.width()), px(skin->captionButtonSize.height()));
        // The caption buttons stand in a grid of three by three cells: 21 by 21 makes an image of
        // 63 by 63.
        QCOMPARE(skin->captionButtons.at(scale).image.size(), button * 3);
        QCOMPARE(skin->captionButtons.at(scale).cell, button);
        const int extent = px(skin->scrollBarExtent);
        // Seven square cells, one below the other: an extent of 17 makes 17 by 119.
        QCOMPARE(skin->scrollBar.at(scale).image.size(), QSize(extent, 7 * extent));
    }
}

void tst_SkinPack::finerArtIsDrawnNotResampled()
{
    // A finer scale comes from the image drawn for it, not from the design's scaled up: the 2x image is
    // not the 1x one with every pixel doubled, which is what resampling gives where none was drawn.
    const std::optional<skin::Skin> skin = skin::readSkin(builtSkinFile());
    if (!skin)
        QFAIL("the built skin does not read");
    // True only if each block of two by two pixels has a single colour; the first block that
    // differs settles it. The bounds keep the look at the next pixel inside an image of odd size.
    const auto doubled = [](const QImage &image) {
        for (int y = 0; y + 1 < image.height(); y += 2) {
            for (int x = 0; x + 1 < image.width(); x += 2) {
                const QRgb corner = image.pixel(x, y);
                if (image.pixel(x + 1, y) != corner || image.pixel(x, y + 1) != corner
                    || image.pixel(x + 1, y + 1) != corner)
                    return false;
            }
        }
        return true;
    };
    for (const skin::SkinImage *image : {&skin->frame, &skin->captionButtons, &skin->button, &skin->scrollBar}) {
        const QImage art = image->at(2).image;
        // Exactly twice the design's size, so the blocks compared next line up with the design's
        // pixels.
        QCOMPARE(art.size(), image->image().size() * 2);
        QVERIFY(!doubled(art));
    }
}

void tst_SkinPack::finerArtCanBeMissing_data()
{
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("the 1.5x frame missing") << withoutEntry(u"frame@1.5x.png"_s) << 1.5;
    // An image that does not decode is fatal for the design's own art, as the unreadable rows
    // show, but not for a finer scale.
    QTest::newRow("the 1.5x frame broken") << withEntry(u"frame@1.5x.png"_s, "not a PNG") << 1.5;
    // A good PNG under the wrong name: it decodes, but its size is not twice the design's.
    QTest::newRow("the 2x frame of a wrong size") << withEntry(u"frame@2x.png"_s, entry(u"frame@1.5x.png"_s)) << 2.0;
    QTest::newRow("a scale none was drawn for") << builtSkinFile() << 1.1;
    QTest::newRow("finer than any drawn") << builtSkinFile() << 4.0;
}

void tst_SkinPack::finerArtCanBeMissing()
{
    // The skin still reads, and the frame's art at that scale is another's resampled to the measures.
    QFETCH(QByteArray, packed);
    QFETCH(qreal, scale);
    QString error;
    const std::optional<skin::Skin> skin = skin::readSkin(packed, &error);
    if (!skin)
        QFAIL(qPrintable(error));
    const skin::SkinImage::Art art = skin->frame.at(scale);
    const QMargins design = skin->frame.slices();
    QCOMPARE(art.slices.top(), skin::devicePixels(design.top(), scale));
    // The frame is not divided into cells, so its cell is the whole image at this scale.
    QCOMPARE(art.cell, QSize(skin::devicePixels(skin->frame.image().width(), scale),
                             skin::devicePixels(skin->frame.image().height(), scale)));
    QCOMPARE(art.image.size(), art.cell);
    // The middle of the top edge belongs to the caption and must be opaque, so art of the right
    // size but with nothing drawn in it fails.
    QCOMPARE(art.image.pixelColor(art.image.width() / 2, 0).alpha(), 255);
}

QTEST_GUILESS_MAIN(tst_SkinPack)
#include "tst_skinpack.moc"
