// The packed skin file: what reads, and what is refused as unreadable.
#include "skin/skinpack.h"
#include "skin/skinreader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray builtSkinFile()
{
    QFile file(QString::fromUtf8(QUELVARO_SKIN_FILE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<skin::PackEntry> builtEntries()
{
    return skin::unpack(builtSkinFile()).value_or(QList<skin::PackEntry>());
}

QByteArray withEntry(const QString &name, const QByteArray &data)
{
    QList<skin::PackEntry> entries = builtEntries();
    for (auto &entry : entries) {
        if (entry.first == name)
            entry.second = data;
    }
    return skin::pack(entries);
}

QByteArray withoutEntry(const QString &name)
{
    QList<skin::PackEntry> entries = builtEntries();
    entries.removeIf([&](const skin::PackEntry &entry) { return entry.first == name; });
    return skin::pack(entries);
}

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
    QCOMPARE(skin->button.image.height() % 5, 0);
    // The upper corners are rounded by the description's one setting; the frame's images leave its
    // corners to it.
    QCOMPARE(skin->cornerRadius, 4);
    QCOMPARE(skin->cutOut, QColor(255, 0, 255));
    const QImage &frame = skin->frame.image;
    QVERIFY(frame.pixelColor(0, 0) != skin->cutOut);
    QVERIFY(frame.pixelColor(frame.width() - 1, 0) != skin->cutOut);
}

void tst_SkinPack::packRoundTrips()
{
    const QList<skin::PackEntry> entries = {{u"a"_s, "1"}, {u"名"_s, QByteArray(70000, 'x')}, {u"empty"_s, {}}};
    QCOMPARE(skin::unpack(skin::pack(entries)), std::optional(entries));
}

void tst_SkinPack::unreadable_data()
{
    QTest::addColumn<QByteArray>("packed");
    const QByteArray good = builtSkinFile();
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("garbage") << QByteArray("this is not a skin file at all");
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("one byte too many") << good + 'x';
    QTest::newRow("wrong magic") << QByteArray("QVSKIM") + good.mid(6);
    QTest::newRow("no description") << withoutEntry(u"skin.ini"_s);
    QTest::newRow("an image missing") << withoutEntry(u"frame.png"_s);
    QTest::newRow("an image broken") << withEntry(u"button.png"_s, "not a PNG");
    QTest::newRow("a colour unreadable") << withDescriptionLine("Face=237,237,237", "Face=237,237");
    QTest::newRow("a measure unreadable") << withDescriptionLine("CaptionHeight=28", "CaptionHeight=tall");
}

void tst_SkinPack::unreadable()
{
    QFETCH(QByteArray, packed);
    QString error;
    QVERIFY(!skin::readSkin(packed, &error));
    QVERIFY(!error.isEmpty());
}

void tst_SkinPack::artFollowsTheMeasures_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("makes");
    QTest::newRow("as it is") << QByteArray() << QByteArray() << true;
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
        QVERIFY(description.contains(from));
        // A changed measure's own line goes; a new Slices line stands after the section's own one.
        description.replace(from, to);
        if (to.contains("Slices="))
            description.replace("Slices=8,28,8,4\n", "");
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile changed(folder.filePath(u"skin.ini"_s));
    QVERIFY(changed.open(QIODevice::WriteOnly) && changed.write(description) == description.size());
    changed.close();

    QProcess maker;
    maker.start(QString::fromUtf8(QUELVARO_MAKESKIN), {changed.fileName(), folder.filePath(u"made.skin"_s)});
    QVERIFY(maker.waitForFinished(30000));
    QCOMPARE(maker.exitCode() == 0, makes);
    if (!makes) {
        QVERIFY(!maker.readAllStandardError().isEmpty());
        return;
    }
    QFile made(folder.filePath(u"made.skin"_s));
    QVERIFY(made.open(QIODevice::ReadOnly));
    QString error;
    const std::optional<skin::Skin> skin = skin::readSkin(made.readAll(), &error);
    if (!skin)
        QFAIL(qPrintable(error));
    // Every image is drawn to the measure that places it.
    const QImage &frame = skin->frame.image;
    const QMargins slices = skin->frame.slices;
    QVERIFY(frame.height() > skin->captionHeight + skin->border);
    QVERIFY(frame.width() > slices.left() + slices.right());
    // The caption strip and the borders are as deep as their measures, round an empty middle.
    const int middle = frame.width() / 2;
    const auto opaque = [&](int x, int y) { return frame.pixelColor(x, y).alpha() == 255; };
    const auto clear = [&](int x, int y) { return frame.pixelColor(x, y).alpha() == 0; };
    QVERIFY(opaque(middle, skin->captionHeight - 1) && clear(middle, skin->captionHeight));
    QVERIFY(clear(middle, frame.height() - skin->border - 1) && opaque(middle, frame.height() - skin->border));
    QVERIFY(opaque(skin->border - 1, skin->captionHeight) && clear(skin->border, skin->captionHeight));
    QCOMPARE(skin->captionButtons.size(), skin->captionButtonSize * 3);
    QCOMPARE(skin->scrollBar.image.size(), QSize(skin->scrollBarExtent, 7 * skin->scrollBarExtent));
}

QTEST_GUILESS_MAIN(tst_SkinPack)
#include "tst_skinpack.moc"
