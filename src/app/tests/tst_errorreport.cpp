/*
 * Exercises the error report from its text rules up to the box a user sees. A box test calls
 * answerNextBox before it provokes an error, because the modal box holds up the test until someone
 * answers it. The zero timer then fires in the box's own event loop, copies what is shown into
 * BoxSeen and presses Ok, which lets the failing call return to the checks. The application object
 * comes from main, since the tests compare its title and main form.
 */
#include "app/application.h"
#include "app/errortext.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// What the box showed, copied out because the box may be gone by the time the test compares it. If
// no box came up, shown stays false.
struct BoxSeen
{
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// Answers the next error box as a user would, after noting what it showed.
void answerNextBox(BoxSeen &seen)
{
    // A zero timer fires only when an event loop runs, here the box's. It holds seen by reference,
    // so the caller's variable must live until the box is answered.
    QTimer::singleShot(0, [&seen] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            // Read everything before the click, which ends the box's loop.
            seen = {true, box->windowTitle(), box->text(), box->icon(), int(box->buttons().size())};
            box->button(QMessageBox::Ok)->click();
            return;
        }
    });
}

// Throws from a real event handler, so the error has to travel through Qt's event delivery.
class ThrowingButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    int pressesSeen = 0;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        // Counted before the throw, or the press would leave no trace.
        ++pressesSeen;
        throw std::runtime_error("The page could not be shown");
    }
};

struct FailingForm : QWidget
{
    bool created = false;
    void FormCreate(QObject *)
    {
        // Set before the throw, to prove that the handler ran.
        created = true;
        throw std::runtime_error("Out of memory");
    }
};

} // namespace

class tst_ErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void fullStop_data();
    void fullStop();
    void innermostMessage();
    void handlerErrorIsShownAndProgramGoesOn();
    void eventErrorIsCaughtAtTheLoop();
    void creationHandlerErrorLetsCreationContinue();
};

void tst_ErrorReport::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("ends in a full stop") << u"Done."_s << u"Done."_s;
    QTest::newRow("ends in !") << u"Stop!"_s << u"Stop!"_s;
    QTest::newRow("ends in a comma") << u"a,"_s << u"a,"_s;
    // The rule compares character codes: "/" is 0x2F, just above "." at 0x2E, so a stop is added,
    // while "," at 0x2C and "!" at 0x21 get none.
    QTest::newRow("ends in a slash") << u"a/"_s << u"a/."_s;
    QTest::newRow("ends in a digit") << u"error 5"_s << u"error 5."_s;
    QTest::newRow("ends in a letter") << u"Access denied"_s << u"Access denied."_s;
    QTest::newRow("ends in a CJK character") << u"无法打开"_s << u"无法打开."_s;
    // The ideographic full stop, U+3002, also lies above ".", so the message ends in both stops.
    QTest::newRow("ends in an ideographic full stop") << u"无法打开。"_s << u"无法打开。."_s;
}

void tst_ErrorReport::fullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(app::WithFullStop(message), shown);
}

void tst_ErrorReport::innermostMessage()
{
    std::exception_ptr error;
    try {
        try {
            throw std::invalid_argument("inner cause");
        } catch (...) {
            std::throw_with_nested(std::runtime_error("outer wrapper"));
        }
    } catch (...) {
        error = std::current_exception();
    }
    QCOMPARE(app::InnermostMessage(error), u"inner cause"_s);
    // throw_with_nested throws an unspecified type derived from runtime_error, so the name can
    // only be searched, not compared whole.
    QCOMPARE(app::ErrorClassName(error).contains(u"runtime_error"), true);
    // An int is no std::exception and so has no message.
    QCOMPARE(app::InnermostMessage(std::make_exception_ptr(42)), QString());
}

void tst_ErrorReport::handlerErrorIsShownAndProgramGoesOn()
{
    BoxSeen seen;
    answerNextBox(seen);
    app::CallHandler([] { throw std::runtime_error("找不到文件"); });

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, u"Quelvaro"_s);
    QCOMPARE(seen.text, u"找不到文件."_s);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
}

void tst_ErrorReport::eventErrorIsCaughtAtTheLoop()
{
    ThrowingButton button(u"Press"_s);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    for (int press = 1; press <= 2; ++press) {
        // Fresh for each press, so that the first box cannot pass for the second. The second press
        // shows that the button still receives events after an error.
        BoxSeen seen;
        answerNextBox(seen);
        QTest::mousePress(&button, Qt::LeftButton);
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, u"The page could not be shown."_s);
        QCOMPARE(button.pressesSeen, press);
    }
}

void tst_ErrorReport::creationHandlerErrorLetsCreationContinue()
{
    BoxSeen seen;
    answerNextBox(seen);
    FailingForm *form = nullptr;
    app::Application::instance()->CreateForm(form);

    // The form outlives the error in its creation handler and is still made the main form.
    QVERIFY(form);
    QVERIFY(form->created);
    QCOMPARE(app::Application::instance()->MainForm(), form);
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, u"Out of memory."_s);
}

int main(int argc, char *argv[])
{
    app::Application application(argc, argv);
    // Set before the tests run, as one of them compares the box's caption with it.
    application.setTitle(u"Quelvaro"_s);
    tst_ErrorReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorreport.moc"
