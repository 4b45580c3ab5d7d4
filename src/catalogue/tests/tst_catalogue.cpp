// The table is checked against facts about it that do not restate it, so that a mistyped title fails here.
#include "catalogue/recipecatalogue.h"
#include "catalogue/recipetitle.h"

#include <QHash>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace catalogue;
using namespace Qt::StringLiterals;

namespace {

// The entry at index i belongs to page i + 1.
QList<RecipeTitle> parsedTitles()
{
    QList<RecipeTitle> parsed;
    for (const QString &title : RecipeCatalogue::titles())
        parsed.append(parseRecipeTitle(title));
    return parsed;
}

// Covers the block U+4E00 to U+9FFF only. The ideographic space U+3000 and the private-use U+E81F
// lie outside it, so the character-set test has to list them itself.
bool isCjkIdeograph(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
}

} // namespace

class tst_Catalogue : public QObject
{
    Q_OBJECT

private slots:
    void tableHas200DistinctTitles();
    void titlesAreShortAndInThePlane();
    void titlesUseOnlyTheirCharacterSet();
    void invisibleCharactersWithin_data();
    void invisibleCharactersWithin();
    void invisibleCharactersAtTheEnd_data();
    void invisibleCharactersAtTheEnd();
    void formCounts();
    void nameAlonePages();
    void recipeNames();
    void numeralCounts_data();
    void numeralCounts();
    void indications();
    void orderIsNotASortOrder();
};

void tst_Catalogue::tableHas200DistinctTitles()
{
    const QStringList titles = RecipeCatalogue::titles();
    QCOMPARE(titles.size(), 200);
    // A set drops duplicates, so a repeated title would make it smaller than 200.
    QCOMPARE(QSet<QString>(titles.begin(), titles.end()).size(), 200);
    for (int page = 1; page <= 200; ++page)
        QCOMPARE(RecipeCatalogue::title(page), titles.at(page - 1));
}

void tst_Catalogue::titlesAreShortAndInThePlane()
{
    // The shortest length starts well above the expected 3, so the first titles bring it down.
    qsizetype shortest = 100, longest = 0;
    for (const QString &title : RecipeCatalogue::titles()) {
        shortest = std::min(shortest, title.size());
        longest = std::max(longest, title.size());
        // Without surrogates each character is one QChar, so size() and the indexes used in these
        // tests count characters.
        for (const QChar c : title)
            QVERIFY2(!c.isSurrogate(), qPrintable(title));
    }
    QCOMPARE(shortest, 3);
    QCOMPARE(longest, 19);
}

void tst_Catalogue::titlesUseOnlyTheirCharacterSet()
{
    // The only characters allowed besides ideographs. The odd ones among them are also counted
    // below, so that one more or one fewer is noticed although it can hardly be seen in the table.
    const QString others = u"- \u3000、《》（）\uE81F"_s;
    int spaces = 0, ideographicSpaces = 0, privateUse = 0;
    for (const QString &title : RecipeCatalogue::titles()) {
        // Type-ahead relies on this: no title can be reached by a Latin letter, a digit or a space.
        QVERIFY2(isCjkIdeograph(title.front()) || title.front() == u'《', qPrintable(title));
        for (const QChar c : title) {
            QVERIFY2(isCjkIdeograph(c) || others.contains(c), qPrintable(title));
            spaces += c == u' ';
            ideographicSpaces += c == u'\u3000';
            privateUse += c == u'\uE81F';
        }
    }
    QCOMPARE(spaces, 1);
    QCOMPARE(ideographicSpaces, 1);
    QCOMPARE(privateUse, 3);
}

void tst_Catalogue::invisibleCharactersWithin_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("fragment");
    // The index at which the fragment must be found first.
    QTest::addColumn<int>("at");
    QTest::newRow("57: ideographic space second") << 57 << u"萆\u3000杜"_s << 0;
    // The closing parenthesis has index 5 and the dashes 6 and 7. The parser has to skip both
    // dashes to reach the indication.
    QTest::newRow("175: two dashes") << 175 << u"）--（"_s << 5;
}

void tst_Catalogue::invisibleCharactersWithin()
{
    QFETCH(int, page);
    QFETCH(QString, fragment);
    QFETCH(int, at);
    const QString title = RecipeCatalogue::title(page);
    QCOMPARE(title.indexOf(fragment), at);
}

void tst_Catalogue::invisibleCharactersAtTheEnd_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("79: private use in the indication") << 79 << u"口眼\uE81F斜）"_s;
    QTest::newRow("113: private use in the indication") << 113 << u"口眼\uE81F斜）"_s;
    QTest::newRow("132: private use in the indication") << 132 << u"口眼\uE81F斜）"_s;
    // The space stands after the closing parenthesis, so the parser, which cuts at that
    // parenthesis, leaves it out of the indication.
    QTest::newRow("154: trailing space") << 154 << u"发背） "_s;
}

void tst_Catalogue::invisibleCharactersAtTheEnd()
{
    QFETCH(int, page);
    QFETCH(QString, fragment);
    const QString title = RecipeCatalogue::title(page);
    QVERIFY2(title.endsWith(fragment), qPrintable(title));
}

// Sorts the titles into three forms: with numeral and indication, with indication alone, and with
// the name alone. A numeral without an indication fails, which is why three counters are enough.
void tst_Catalogue::formCounts()
{
    int full = 0, withIndication = 0, alone = 0;
    for (const RecipeTitle &t : parsedTitles()) {
        QVERIFY(!t.name.isEmpty());
        // A leftover parenthesis or dash would mean that the parser did not recognise part of the
        // title.
        QVERIFY2(!t.name.contains(u'（') && !t.name.contains(u'）') && !t.name.contains(u'-'), qPrintable(t.name));
        QVERIFY2(t.numeral.isEmpty() || !t.indication.isEmpty(), qPrintable(t.name));
        if (!t.numeral.isEmpty())
            ++full;
        else if (!t.indication.isEmpty())
            ++withIndication;
        else
            ++alone;
    }
    // The three counts add up to the whole table: 87 + 96 + 17 = 200.
    QCOMPARE(full, 87);
    QCOMPARE(withIndication, 96);
    QCOMPARE(alone, 17);
}

void tst_Catalogue::nameAlonePages()
{
    QList<int> pages;
    const QList<RecipeTitle> parsed = parsedTitles();
    for (int i = 0; i < parsed.size(); ++i) {
        // The indication alone decides, since formCounts rules out a numeral without one. The 17
        // pages listed match its third count.
        if (parsed[i].indication.isEmpty())
            pages.append(i + 1);
    }
    const QList<int> expected = {3, 11, 43, 51, 139, 156, 157, 168, 192, 193, 194, 195, 196, 197, 198, 199, 200};
    QCOMPARE(pages, expected);
}

void tst_Catalogue::recipeNames()
{
    const QList<RecipeTitle> parsed = parsedTitles();
    QHash<QString, QList<int>> places;
    QSet<QString> nameAndNumeral;
    for (int i = 0; i < parsed.size(); ++i) {
        // Places are appended in rising order, so front and back are a name's first and last
        // place. A name at 4, 5 and 6 gives 6 - 4 + 1 = 3, its number of places; a gap would make
        // the span larger.
        places[parsed[i].name].append(i);
        if (!parsed[i].numeral.isEmpty()) {
            // The same name may come back, but not with the same numeral.
            const QString variant = parsed[i].name + u'|' + parsed[i].numeral;
            QVERIFY2(!nameAndNumeral.contains(variant), qPrintable(variant));
            nameAndNumeral.insert(variant);
        }
    }
    QCOMPARE(places.size(), 137);
    // Titles that share a name stand next to each other.
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        QCOMPARE(it.value().back() - it.value().front() + 1, it.value().size());

    QVERIFY(parsed[0].name.startsWith(u"《伤科补要》"));
    QCOMPARE(parsed[1].name, u"《太平圣惠方》"_s);
}

void tst_Catalogue::numeralCounts_data()
{
    QTest::addColumn<QString>("numeral");
    QTest::addColumn<int>("count");
    // The counts add up to 87, the number of titles with a numeral in formCounts, so no title
    // carries a numeral other than these ten.
    const std::pair<const char16_t *, int> counts[] = {
        {u"一", 21}, {u"二", 20}, {u"三", 14}, {u"四", 11}, {u"五", 6},
        {u"六", 5},  {u"七", 5},  {u"八", 2},  {u"九", 1},  {u"十", 2},
    };
    for (const auto &[numeral, count] : counts)
        QTest::newRow(QString::fromUtf16(numeral).toUtf8().constData()) << QString::fromUtf16(numeral) << count;
}

void tst_Catalogue::numeralCounts()
{
    QFETCH(QString, numeral);
    QFETCH(int, count);
    const QList<RecipeTitle> parsed = parsedTitles();
    QCOMPARE(std::count_if(parsed.begin(), parsed.end(), [&](const RecipeTitle &t) { return t.numeral == numeral; }),
             count);
}

void tst_Catalogue::indications()
{
    QHash<QString, int> counts;
    int listing = 0;
    for (const RecipeTitle &t : parsedTitles()) {
        if (t.indication.isEmpty())
            continue;
        ++counts[t.indication];
        // Two enumeration commas separate three ailments in one indication.
        if (t.indication.count(u'、') == 2)
            ++listing;
    }
    QCOMPARE(counts.size(), 66);
    QCOMPARE(listing, 4);

    // The count comes first in the pair, so that sorting ranks by count and uses the text only to
    // settle ties.
    QList<std::pair<int, QString>> ranked;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ranked.append({it.value(), it.key()});
    std::sort(ranked.begin(), ranked.end(), std::greater<>());
    QCOMPARE(ranked[0], std::pair(18, u"脚气"_s));
    QCOMPARE(ranked[1], std::pair(17, u"痹证"_s));
    QCOMPARE(ranked[2], std::pair(12, u"疟疾"_s));
    // A fourth count below 12 shows that the third place is not a tie settled by the text.
    QVERIFY(ranked[3].first < 12);
}

void tst_Catalogue::orderIsNotASortOrder()
{
    // Collects the numerals in page order. The result neither rises nor falls, so sorting the
    // table would break the link between titles and pages.
    QString numerals;
    for (int page = 28; page <= 34; ++page) {
        const RecipeTitle t = parseRecipeTitle(RecipeCatalogue::title(page));
        QCOMPARE(t.name, u"白术酒"_s);
        numerals += t.numeral;
    }
    QCOMPARE(numerals, u"八六七三四五一"_s);
    // The bare name follows the longer title that begins with it, where a plain sort would put the
    // bare name first.
    QCOMPARE(RecipeCatalogue::title(168), u"丹参酒"_s);
    QVERIFY(RecipeCatalogue::title(167).startsWith(u"丹参酒（一）"));
}

// Table and parser need no application object, so none is created.
QTEST_APPLESS_MAIN(tst_Catalogue)
#include "tst_catalogue.moc"
