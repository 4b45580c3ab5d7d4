/*
 * Checks the search behind typing in the title list without a list or window. A test sets a clock
 * variable, passes one character and the titles to type(), and reads back a step: the position to
 * select, if there is one, and whether the list should still see the key. The search text lives in
 * the TypeAhead object between calls, so the order and times of the keys decide the result. Most
 * rows run against the real catalogue titles, so their positions depend on the table's order.
 */
#include "catalogue/recipecatalogue.h"
#include "typeahead.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One typed character and when it was typed.
struct Key
{
    // A time in milliseconds on the test's clock, not a gap since the previous key: 1000 followed
    // by 1499 is a pause of 499.
    qint64 at;
    QString character;
};

} // namespace

// Lets QtTest keep a list of keys in a data column. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace and before the first use of the column.
Q_DECLARE_METATYPE(QList<Key>)

class tst_TypeAhead : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void backspaceRemovesASurrogatePairWhole();
    void loneHighSurrogateIsNotAppended();
    void caseIsIgnored();
};

void tst_TypeAhead::sequences_data()
{
    // Each row: the keys, then for the last key what is selected (-1: nothing) and whether the list
    // still sees it. Positions count from 0, so page N is position N - 1.
    QTest::addColumn<QList<Key>>("keys");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("passedOn");

    QTest::newRow("白 after a pause: page 18") << QList<Key>{{1000, u"白"_s}} << 17 << false;
    QTest::newRow("then 术 within 500 ms: page 28") << QList<Key>{{1000, u"白"_s}, {1400, u"术"_s}} << 27 << false;
    // This row and the next fix the limit: after 499 ms the text becomes 白术, after 500 ms it is 术
    // alone.
    QTest::newRow("术 at 499 ms narrows") << QList<Key>{{1000, u"白"_s}, {1499, u"术"_s}} << 27 << false;
    QTest::newRow("术 at 500 ms starts afresh: no title begins with it")
        << QList<Key>{{1000, u"白"_s}, {1500, u"术"_s}} << -1 << false;
    // A printable character that matches nothing is still kept from the list, hence false; Enter,
    // Escape and Backspace are passed on.
    QTest::newRow("a Latin letter selects nothing") << QList<Key>{{1000, u"a"_s}} << -1 << false;
    QTest::newRow("a digit selects nothing") << QList<Key>{{1000, u"7"_s}} << -1 << false;
    QTest::newRow("a space selects nothing") << QList<Key>{{1000, u" "_s}} << -1 << false;
    QTest::newRow("《 begins the first titles") << QList<Key>{{1000, u"《"_s}} << 0 << false;
    QTest::newRow("《太 narrows to page 2") << QList<Key>{{1000, u"《"_s}, {1100, u"太"_s}} << 1 << false;
    QTest::newRow("Enter selects nothing and is passed on") << QList<Key>{{1000, u"\r"_s}} << -1 << true;
    QTest::newRow("Escape selects nothing and is passed on") << QList<Key>{{1000, u"\x1b"_s}} << -1 << true;
    QTest::newRow("after Enter nothing matches within 500 ms")
        << QList<Key>{{1000, u"\r"_s}, {1300, u"白"_s}} << -1 << false;
    QTest::newRow("after Enter and a pause matching resumes")
        << QList<Key>{{1000, u"\r"_s}, {1500, u"白"_s}} << 17 << false;
    QTest::newRow("Backspace after a pause: page 1") << QList<Key>{{1000, u"白"_s}, {2000, u"\b"_s}} << 0 << true;
    QTest::newRow("Backspace on nothing: page 1") << QList<Key>{{1000, u"\b"_s}} << 0 << true;
    QTest::newRow("Backspace emptying the text: page 1") << QList<Key>{{1000, u"白"_s}, {1200, u"\b"_s}} << 0 << true;
    // Removing 术 leaves 白, and the search runs again on what is left: position 17, as after the
    // first key.
    QTest::newRow("Backspace within the text narrows back")
        << QList<Key>{{1000, u"白"_s}, {1100, u"术"_s}, {1200, u"\b"_s}} << 17 << true;
    // Titles match by their beginning and the first hit wins, so an exact title further down does
    // not take precedence.
    QTest::newRow("丹参酒 finds the first in table order, not the bare title")
        << QList<Key>{{1000, u"丹"_s}, {1100, u"参"_s}, {1200, u"酒"_s}} << 163 << false;
}

void tst_TypeAhead::sequences()
{
    QFETCH(QList<Key>, keys);
    QFETCH(int, selected);
    QFETCH(bool, passedOn);

    const QStringList titles = catalogue::RecipeCatalogue::titles();
    qint64 now = 0;
    ui::TypeAhead typeAhead([&now] { return now; });
    ui::TypeAhead::Step step;
    for (const Key &key : keys) {
        now = key.at;
        // Each key overwrites the step, so only the last key's result is compared; the earlier
        // ones just build up the search text.
        step = typeAhead.type(key.character, titles);
    }
    QCOMPARE(step.select.value_or(-1), selected);
    QCOMPARE(step.passOn, passedOn);
}

void tst_TypeAhead::backspaceRemovesASurrogatePairWhole()
{
    qint64 now = 0;
    ui::TypeAhead typeAhead([&now] { return now; });
    // U+2000B takes two UTF-16 units. If Backspace dropped just one, the text would be 甲 and half
    // a character, which the comparison at the end would catch.
    const QStringList titles = {u"a"_s, u"甲\U0002000B"_s};
    typeAhead.type(u"甲", titles);
    now = 10;
    QCOMPARE(typeAhead.type(u"\U0002000B", titles).select, std::optional<int>(1));
    now = 20;
    typeAhead.type(u"\b", titles);
    QCOMPARE(typeAhead.searchText(), u"甲"_s);
}

void tst_TypeAhead::loneHighSurrogateIsNotAppended()
{
    qint64 now = 0;
    ui::TypeAhead typeAhead([&now] { return now; });
    typeAhead.type(u"白", {});
    now = 10;
    // The view covers a single unit, the first half of a pair. It must leave the text as it was,
    // and this is checked with an empty title list, so 白 is kept even though nothing can match.
    typeAhead.type(QStringView(u"\xD840", 1), {});
    QCOMPARE(typeAhead.searchText(), u"白"_s);
}

void tst_TypeAhead::caseIsIgnored()
{
    qint64 now = 0;
    ui::TypeAhead typeAhead([&now] { return now; });
    // A capital B must find "banana" at position 1, passing over "apple".
    QCOMPARE(typeAhead.type(u"B", {u"apple"_s, u"banana"_s}).select, std::optional<int>(1));
}

QTEST_APPLESS_MAIN(tst_TypeAhead)
#include "tst_typeahead.moc"
