// Many thousands of random key and time sequences through the type-ahead search, against what must
// always hold.
#include "catalogue/recipecatalogue.h"
#include "typeahead.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_TypeAheadRandom : public QObject
{
    Q_OBJECT

private slots:
    void invariantsHold();
};

void tst_TypeAheadRandom::invariantsHold()
{
    const QStringList titles = catalogue::RecipeCatalogue::titles();
    // The first characters of titles and some that begin none, the three control characters, a
    // character outside the plane and half of one.
    QStringList alphabet = {u"a"_s,  u"7"_s,    u" "_s,          u"\b"_s,
                            u"\r"_s, u"\x1b"_s, u"\U0002000B"_s, QString(QChar(0xD840))};
    for (const QString &title : titles) {
        for (const qsizetype at : {0, 1, 2}) {
            if (at < title.size() && !alphabet.contains(title.mid(at, 1)))
                alphabet.append(title.mid(at, 1));
        }
    }

    QRandomGenerator random(20131109);
    for (int sequence = 0; sequence < 5000; ++sequence) {
        qint64 now = random.bounded(1000000);
        ui::TypeAhead typeAhead([&now] { return now; });
        int selected = -1;
        const int length = 1 + random.bounded(12);
        for (int i = 0; i < length; ++i) {
            now += random.bounded(2) ? random.bounded(499) : 500 + random.bounded(2000);
            const QString &character = alphabet.at(random.bounded(alphabet.size()));
            const ui::TypeAhead::Step step = typeAhead.type(character, titles);
            const bool control = character == u"\b" || character == u"\r" || character == u"\x1b";

            // A selection is always a title of the list, or nothing changes.
            if (step.select) {
                QVERIFY(*step.select >= 0 && *step.select < titles.size());
                selected = *step.select;
                // ... and the title found begins with the search text, or the text is empty.
                QVERIFY(typeAhead.searchText().isEmpty()
                        || titles.at(selected).startsWith(typeAhead.searchText(), Qt::CaseInsensitive));
                // No earlier title begins with it.
                for (int earlier = 0; earlier < selected && !typeAhead.searchText().isEmpty(); ++earlier)
                    QVERIFY(!titles.at(earlier).startsWith(typeAhead.searchText(), Qt::CaseInsensitive));
            }
            // An empty search selects the first title, and passes the character on.
            if (typeAhead.searchText().isEmpty()) {
                QCOMPARE(step.select, std::optional<int>(0));
                QVERIFY(step.passOn);
            }
            // A withheld character is never one of the three the list must see.
            if (!step.passOn)
                QVERIFY(!control);
            // The search text never holds half of a surrogate pair.
            const QString text = typeAhead.searchText();
            for (qsizetype at = 0; at < text.size(); ++at) {
                if (text.at(at).isHighSurrogate())
                    QVERIFY(at + 1 < text.size() && text.at(at + 1).isLowSurrogate());
            }
        }
    }
}

QTEST_APPLESS_MAIN(tst_TypeAheadRandom)
#include "tst_typeahead_random.moc"
