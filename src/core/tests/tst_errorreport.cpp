/*
 * Checks that an exception thrown in a handler, in an event or while a form is created ends in a
 * single error box and leaves the program running. Each test queues answerNextBox before it causes
 * the throw: the timer fires in the event loop that the open box runs, notes what the box shows
 * and presses OK, so the failing call returns and the results can be compared.
 */
#include "core/application.h"
#include "designvalues.h"
#include "guitestmain.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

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
    // Fires only when events are next processed, by which time the box must be open. The caller's
    // record is held by reference and has to outlive the timer.
    QTimer::singleShot(0, [&seen] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            seen = {true, box->windowTitle(), box->text(), box->icon(), int(box->buttons().size())};
            box->button(QMessageBox::Ok)->click();
            return;
        }
    });
}

class ThrowingButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    int pressesSeen = 0;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        // Counted before the throw, so the count shows that the press arrived although the handler
        // never finished.
        ++pressesSeen;
        throw std::runtime_error("The page could not be shown");
    }
};

struct FailingForm : QWidget
{
    bool created = false;
    void FormCreate(QObject *)
    {
        // Set before the throw, to tell a handler that ran and failed from one never called.
        created = true;
        throw std::runtime_error("Out of memory");
    }
};

} // namespace

class tst_ErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void handlerErrorIsShownAndProgramGoesOn();
    void eventErrorIsCaughtAtTheLoop();
    void creationHandlerErrorLetsCreationContinue();
};

void tst_ErrorReport::handlerErrorIsShownAndProgramGoesOn()
{
    BoxSeen seen;
    answerNextBox(seen);
    core::callHandler([] { throw std::runtime_error("找不到文件"); });

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, design::ProductTitle);
    QCOMPARE(seen.text, u"找不到文件."_s);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
}

void tst_ErrorReport::eventErrorIsCaughtAtTheLoop()
{
    ThrowingButton button(u"Press"_s);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    // The second press shows that an error caught once does not stop later events from reaching
    // the button.
    for (int press = 1; press <= 2; ++press) {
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
    core::Application::instance()->CreateForm(form);

    QVERIFY(form);
    QVERIFY(form->created);
    // The throw does not cost the form its place: it is still handed back and becomes the main
    // form.
    QCOMPARE(core::Application::instance()->MainForm(), form);
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, u"Out of memory."_s);
}

QUELVARO_GUI_TEST_MAIN(tst_ErrorReport)

#include "tst_errorreport.moc"
