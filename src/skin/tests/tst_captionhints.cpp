/*
 * Drives a CaptionHintSchedule by hand, each step() standing for 250 ms and naming the button
 * under the pointer, or -1 for none. The first step on a button starts its count, and the fourth
 * after it returns Show. Time comes only from the number of steps, so no clock or event loop is
 * needed.
 */
#include "captionhints.h"

#include <QTest>

using skin::CaptionHintSchedule;
using Action = CaptionHintSchedule::Action;

class tst_CaptionHints : public QObject
{
    Q_OBJECT

private slots:
    void shownAtOneSecondGoneAtThreeAndAHalf();
    void leavingHidesAtTheNextStepAndStartsAgain();
    void anotherButtonStartsAgain();
};

void tst_CaptionHints::shownAtOneSecondGoneAtThreeAndAHalf()
{
    CaptionHintSchedule schedule;
    QList<int> shownAtMs, hiddenAtMs;
    QCOMPARE(schedule.step(0), Action::None); // the pointer arrives: the count starts
    // Goes on well past 3500 so that a second Show or Hide would add an entry and fail the
    // comparisons.
    for (int ms = 250; ms <= 6000; ms += 250) {
        const Action action = schedule.step(0);
        if (action == Action::Show)
            shownAtMs.append(ms);
        if (action == Action::Hide)
            hiddenAtMs.append(ms);
    }
    QCOMPARE(shownAtMs, QList<int>{1000});
    QCOMPARE(hiddenAtMs, QList<int>{3500});
}

void tst_CaptionHints::leavingHidesAtTheNextStepAndStartsAgain()
{
    CaptionHintSchedule schedule;
    for (int i = 0; i <= 4; ++i)
        schedule.step(2);
    QVERIFY(schedule.isShown());
    QCOMPARE(schedule.step(-1), Action::Hide);
    QCOMPARE(schedule.step(-1), Action::None);
    // Back on the button: a full second again.
    schedule.step(2);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(schedule.step(2), Action::None);
    QCOMPARE(schedule.step(2), Action::Show);
}

void tst_CaptionHints::anotherButtonStartsAgain()
{
    CaptionHintSchedule schedule;
    for (int i = 0; i <= 4; ++i)
        schedule.step(0);
    // The step that hides the old hint also starts button 1's count, so four more steps reach
    // Show.
    QCOMPARE(schedule.step(1), Action::Hide);
    QCOMPARE(schedule.button(), 1);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(schedule.step(1), Action::None);
    QCOMPARE(schedule.step(1), Action::Show);
}

QTEST_APPLESS_MAIN(tst_CaptionHints)
#include "tst_captionhints.moc"
