// What a page writes to its console, made small and plain for the program's error output.
#include "pageconsole.h"

#include <QTest>

using namespace Qt::StringLiterals;
using viewer::PageConsole;

class tst_PageConsole : public QObject
{
    Q_OBJECT

private slots:
    void printable_data();
    void printable();
    void longTextIsCut();
    void rateIsBounded();
};

void tst_PageConsole::printable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << u"药酒 ok"_s << u"药酒 ok"_s;
    QTest::newRow("terminal sequence") << u"\x1b[2J\x1b]0;title\x07"_s << u"\\x1b[2J\\x1b]0;title\\x07"_s;
    QTest::newRow("a forged line of the program's")
        << u"x\nquelvaro.page.recovery: The page died"_s << u"x\\nquelvaro.page.recovery: The page died"_s;
    QTest::newRow("carriage return and tab") << u"a\rb\tc"_s << u"a\\rb\\tc"_s;
    QTest::newRow("backslash stays unambiguous") << u"\\x1b"_s << u"\\\\x1b"_s;
    QTest::newRow("C1 control and DEL") << u"a\u009b\u007f"_s << u"a\\x9b\\x7f"_s;
    QTest::newRow("direction override and line separator") << u"a\u202eb\u2028"_s << u"a\\u202eb\\u2028"_s;
    QTest::newRow("pair kept") << u"a\U0001F376"_s << u"a\U0001F376"_s;
    QTest::newRow("half a pair") << QString(QChar(0xd83c)) + u"z"_s << u"\\ud83cz"_s;
}

void tst_PageConsole::printable()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(PageConsole::printable(text), shown);
}

void tst_PageConsole::longTextIsCut()
{
    const QString text(1 << 20, u'x');
    const QString shown = PageConsole::printable(text);
    QVERIFY(shown.startsWith(QString(PageConsole::MaxLength, u'x') + u"…"_s));
    QVERIFY(shown.contains(QString::number(text.size() - PageConsole::MaxLength)));
    QVERIFY(shown.size() < PageConsole::MaxLength + 40);
    // Cut in the middle of a pair, the half left is escaped, not shown broken.
    QCOMPARE(PageConsole::printable(u"ab\U0001F376"_s, 3), u"ab\\ud83c… (1 more characters)"_s);
}

void tst_PageConsole::rateIsBounded()
{
    PageConsole console;
    // A flood within one instant: the burst, then nothing.
    int admitted = 0;
    for (int i = 0; i < 1000; ++i)
        admitted += console.admit(1000);
    QCOMPARE(admitted, PageConsole::Burst);
    QCOMPARE(console.takeLeftOut(), 1000 - PageConsole::Burst);
    QCOMPARE(console.takeLeftOut(), 0);
    // Five seconds of flood let through the rate and no more.
    admitted = 0;
    for (qint64 ms = 1000; ms < 6000; ++ms)
        admitted += console.admit(ms);
    QVERIFY2(admitted <= 5 * PageConsole::PerSecond + 1, qPrintable(QString::number(admitted)));
    QVERIFY(admitted >= 5 * PageConsole::PerSecond - 1);
    // After a rest the burst is back, no more.
    admitted = 0;
    for (int i = 0; i < 100; ++i)
        admitted += console.admit(60000);
    QCOMPARE(admitted, PageConsole::Burst);
    // A clock that goes back gives nothing extra.
    QVERIFY(!console.admit(0));
}

QTEST_APPLESS_MAIN(tst_PageConsole)
#include "tst_pageconsole.moc"
