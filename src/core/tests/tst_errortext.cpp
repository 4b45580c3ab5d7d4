// How an error's message is shown: the innermost error's message, with the full-stop rule.
#include "errortext.h"

#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

class tst_ErrorText : public QObject
{
    Q_OBJECT

private slots:
    void fullStop_data();
    void fullStop();
    void innermostMessage();
    void startupErrorText();
};

// Pairs each message with what withFullStop makes of it: an empty text and one ending in ".", "!"
// or "," stay as they are, while a letter, a digit, a slash or a CJK character gets a "." after
// it.
void tst_ErrorText::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("ends in a full stop") << u"Done."_s << u"Done."_s;
    QTest::newRow("ends in !") << u"Stop!"_s << u"Stop!"_s;
    QTest::newRow("ends in a comma") << u"a,"_s << u"a,"_s;
    QTest::newRow("ends in a slash") << u"a/"_s << u"a/."_s;
    QTest::newRow("ends in a digit") << u"error 5"_s << u"error 5."_s;
    QTest::newRow("ends in a letter") << u"Access denied"_s << u"Access denied."_s;
    QTest::newRow("ends in a CJK character") << u"无法打开"_s << u"无法打开."_s;
    // The ideographic stop does not count as a closing mark, so both stops stand.
    QTest::newRow("ends in an ideographic full stop") << u"无法打开。"_s << u"无法打开。."_s;
}

void tst_ErrorText::fullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(core::withFullStop(message), shown);
}

void tst_ErrorText::innermostMessage()
{
    std::exception_ptr error;
    try {
        try {
            throw std::invalid_argument("inner cause");
        } catch (...) {
            // Wraps the exception being handled inside the new one, so the error caught below has
            // two levels.
            std::throw_with_nested(std::runtime_error("outer wrapper"));
        }
    } catch (...) {
        error = std::current_exception();
    }
    // The message comes from the deepest level, "inner cause", but the class name from the
    // outermost.
    QCOMPARE(core::innermostMessage(error), u"inner cause"_s);
    // Only part of the name is compared, as it may carry its namespace.
    QCOMPARE(core::errorClassName(error).contains(u"runtime_error"), true);
    // An int has no message to read, which gives an empty string and not a failure.
    QCOMPARE(core::innermostMessage(std::make_exception_ptr(42)), QString());
}

void tst_ErrorText::startupErrorText()
{
    // The class, the program file and the message; a code address means nothing here.
    QCOMPARE(core::startupErrorText(u"viewer::EngineUnavailable"_s, u"quelvaro"_s, u"The page view cannot start"_s),
             u"Exception viewer::EngineUnavailable in module quelvaro.\nThe page view cannot start."_s);
    // The full-stop rule applies to the message here too, so 。 is followed by a ".".
    QCOMPARE(core::startupErrorText(u"std::bad_alloc"_s, u"quelvaro.exe"_s, u"无法打开。"_s),
             u"Exception std::bad_alloc in module quelvaro.exe.\n无法打开。."_s);
}

QTEST_APPLESS_MAIN(tst_ErrorText)
#include "tst_errortext.moc"
