// Chinese typed as people type it on Linux: through a real input method (fcitx5, IBus), into the
// program's title list, judged by the page the program shows.
#include "accessibility.h"
#include "input.h"
#include "inputmethod.h"
#include "mainwindow.h"
#include "pageshown.h"
#include "program.h"
#include "programcopy.h"
#include "tools.h"
#include "window.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace desktop;

Q_DECLARE_METATYPE(desktop::InputMethod::Kind)

class tst_InputMethods : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commitGoesToTheTypeAhead_data();
    void commitGoesToTheTypeAhead();

private:
    int shownPage(int expected) { return shownColourPage(m_main.pageView, expected); }

    std::unique_ptr<InputMethod> m_inputMethod;
    std::unique_ptr<ProgramCopy> m_copy;
    std::unique_ptr<Program> m_program;
    std::unique_ptr<AccessibleControls> m_controls;
    MainWindow m_main;
};

void tst_InputMethods::initTestCase()
{
    QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));
    QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "the input methods answer on a session bus");
}

void tst_InputMethods::init()
{
    QFETCH(InputMethod::Kind, kind);
    m_inputMethod = std::make_unique<InputMethod>(kind);
    QVERIFY2(m_inputMethod->why().isEmpty(), qPrintable(m_inputMethod->why()));
    m_copy = std::make_unique<ProgramCopy>();
    QVERIFY(m_copy->isValid());
    m_copy->writeColourPages();
    m_program = std::make_unique<Program>(withAccessibility());
    m_controls = std::make_unique<AccessibleControls>(*m_program);
    startAndFindControls(*m_program, *m_controls, m_copy->executable(), &m_main);
}

void tst_InputMethods::cleanup()
{
    m_controls.reset();
    m_program.reset();
    m_copy.reset();
    m_inputMethod.reset();
}

void tst_InputMethods::commitGoesToTheTypeAhead_data()
{
    QTest::addColumn<InputMethod::Kind>("kind");
    QTest::newRow("fcitx5") << InputMethod::Kind::Fcitx5;
    QTest::newRow("ibus") << InputMethod::Kind::IBus;
}

void tst_InputMethods::commitGoesToTheTypeAhead()
{
    // The list has the focus, on title 3; the input method is switched on for it.
    QVERIFY(click(m_main.titles.child(2)));
    QCOMPARE(shownPage(3), 3);
    QVERIFY2(m_inputMethod->switchToPinyin(), "the list's input field did not take pinyin");
    waitOutTypeAhead();

    // With nothing composed the input method lets the list's keys through.
    key(u"Down"_s);
    QCOMPARE(shownPage(4), 4);
    key(u"End"_s);
    QCOMPARE(shownPage(200), 200);
    key(u"Home"_s);
    QCOMPARE(shownPage(1), 1);
    // On to title 10, away from the list's top corner.
    tool(u"xdotool"_s, {u"key"_s, u"--delay"_s, u"40"_s, u"--repeat"_s, u"9"_s, u"Down"_s});
    QCOMPARE(shownPage(10), 10);
    waitOutTypeAhead();

    // While a word is composed nothing is searched: "b" alone would find no title, "bai" neither.
    type(u"bai"_s);
    QTest::qWait(800); // a found title shows its page within a few frames of the key
    QCOMPARE(shownPage(10), 10);
    QFETCH(InputMethod::Kind, kind);
    if (kind == InputMethod::Kind::Fcitx5) {
        // Its candidates open just below the title being typed on. (IBus runs without its panel here,
        // which is a desktop's part.)
        const QRect row = m_main.titles.child(9).extents();
        const std::optional<QString> found =
            ask(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Fcitx5 Input Window$"_s});
        QVERIFY2(found, "fcitx5 shows no candidates");
        const QRect candidates = clientGeometry(Window{found->split(u'\n', Qt::SkipEmptyParts).constFirst()});
        QVERIFY2(qAbs(candidates.left() - row.left()) <= 30 && candidates.top() >= row.top()
                     && candidates.top() <= row.bottom() + 30,
                 qPrintable(u"candidates at %1,%2; the title at %3,%4 to %5,%6"_s.arg(candidates.left())
                                .arg(candidates.top())
                                .arg(row.left())
                                .arg(row.top())
                                .arg(row.right())
                                .arg(row.bottom())));
    }
    // Space commits the engine's first candidate, 白 or 百 as its language model ranks them (fcitx5 on
    // Debian 12 and 13 differ): the page shown is that of the first title that begins with it.
    key(u"space"_s);
    const int committed = shownColourPage(m_main.pageView, 18, 3s);
    QVERIFY2(committed == 18 || committed == 44, qPrintable(u"page %1 after the commit"_s.arg(committed)));

    // Escape drops a word being composed; nothing is selected by it.
    waitOutTypeAhead();
    type(u"bai"_s);
    QTest::qWait(300); // the engine takes the letters before Escape comes
    key(u"Escape"_s);
    QTest::qWait(800); // as above: a search would have shown its page by now
    QCOMPARE(shownPage(committed), committed);
}

QTEST_GUILESS_MAIN(tst_InputMethods)
#include "tst_inputmethods.moc"
