// The real program read by a real screen reader: Orca, started by the test, driven with the keys a
// person uses and heard through its log of what it says.
#include "catalogue/recipecatalogue.h"
#include "designvalues.h"
#include "input.h"
#include "program.h"
#include "screenreader.h"
#include "window.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace desktop;
using catalogue::RecipeCatalogue;

namespace {

// What the built pages say where this edition holds no recipe text.
const QString NoText = u"本版未收录此方的原文。"_s;

} // namespace

class tst_ScreenReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readsTheTitlesAndThePage();

private:
    // Presses `keys` and waits until Orca says `text` in answer.
    bool pressAndHear(const QString &keys, const QString &text, std::chrono::milliseconds timeout = 10s);

    std::unique_ptr<ScreenReader> m_reader;
};

void tst_ScreenReader::initTestCase()
{
    QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));
    m_reader = std::make_unique<ScreenReader>();
    QVERIFY2(m_reader->why().isEmpty(), qPrintable(m_reader->why()));
}

void tst_ScreenReader::cleanupTestCase()
{
    m_reader.reset();
}

bool tst_ScreenReader::pressAndHear(const QString &keys, const QString &text, std::chrono::milliseconds timeout)
{
    const qsizetype before = m_reader->spoken().size();
    key(keys);
    if (m_reader->waitToSay(text, before, timeout))
        return true;
    qWarning().noquote() << "After" << keys << "Orca said:" << m_reader->spoken().mid(before);
    return false;
}

void tst_ScreenReader::readsTheTitlesAndThePage()
{
    // The program publishes its controls because a screen reader is running, as for a person: nothing
    // in its environment asks for it.
    Program program;
    QVERIFY(program.start());
    const Window window = program.waitForWindow();
    QVERIFY(!window.isNull());
    const qsizetype beforeActivation = m_reader->spoken().size();
    activate(window);
    // Orca names the window as it becomes active, then the control with the focus.
    QVERIFY(m_reader->waitToSay(design::Caption.toString(), beforeActivation, 20s));
    QVERIFY(m_reader->waitToSay(design::Exit.toString(), beforeActivation, 10s));

    // Tab past the update button and the tab row to the list, which says its name; the arrows then
    // read the titles. (The first key can take long: in runs by hand, with Orca started just before
    // the program, it reached Orca 21 s late, after Qt's call to the accessibility bus timed out.)
    QVERIFY(pressAndHear(u"Tab"_s, design::Update.toString(), 40s));
    QVERIFY(pressAndHear(u"Tab"_s, design::RecipesTab.toString()));
    QVERIFY(pressAndHear(u"Tab"_s, design::ListName.toString()));
    QVERIFY(pressAndHear(u"Down"_s, RecipeCatalogue::title(2)));
    QVERIFY(pressAndHear(u"Down"_s, RecipeCatalogue::title(3)));

    // Tab into the page: Orca says the page's name, its recipe's title.
    QVERIFY(pressAndHear(u"Tab"_s, RecipeCatalogue::title(3)));

    // Orca's flat review reads the screen line by line from where the focus is: the page's own lines
    // come, down to the note under its heading. (The keypad's 8 and 9 with Num Lock off, as Orca's
    // desktop layout has them: the current line and the next.) Each key waits for Orca's answer, and
    // is held as long as a person holds one: Orca 51 starts its review over from the focus on a key
    // that comes while it still reads the window for the last one (seconds, on a loaded machine), and
    // on one whose release it meets before it has acted on the press. (A fifth of a second is well
    // inside the display's 660 ms before a held key repeats.)
    const qsizetype reviewStart = m_reader->spoken().size();
    for (int line = 0; line < 15 && !m_reader->hasSaid(NoText, reviewStart); ++line) {
        const qsizetype before = m_reader->spoken().size();
        hold(line == 0 ? u"KP_Up"_s : u"KP_Prior"_s, 200ms);
        QVERIFY2(m_reader->waitToSay({}, before, 30s), "Orca read no line in flat review");
    }
    const bool heard = m_reader->hasSaid(NoText, reviewStart);
    if (!heard)
        qWarning().noquote() << "Flat review read:" << m_reader->spoken().mid(reviewStart);
    QVERIFY2(heard, "flat review did not reach the page's note");
}

QTEST_GUILESS_MAIN(tst_ScreenReader)
#include "tst_screenreader.moc"
