// The packed skin file: what reads, and what is refused as unreadable.
#include "skin/skinpack.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray builtSkin()
{
    QFile file(QString::fromUtf8(QUELVARO_SKIN_FILE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<skin::PackEntry> builtEntries()
{
    return skin::unpack(builtSkin()).value_or(QList<skin::PackEntry>());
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
};

void tst_SkinPack::builtSkinReads()
{
    QString error;
    const std::optional<skin::Skin> skin = skin::readSkin(builtSkin(), &error);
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
    const QByteArray good = builtSkin();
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

QTEST_GUILESS_MAIN(tst_SkinPack)
#include "tst_skinpack.moc"
