// The real program read by a real screen reader: Orca, started by the test, driven with the keys a
// person uses and heard through its log of what it says.
#include "accessibility.h"
#include "catalogue/recipecatalogue.h"
#include "designvalues.h"
#include "input.h"
#include "program.h"
#include "programcopy.h"
#include "screenreader.h"
#include "tools.h"
#include "window.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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
    void readsThePageAloud();
    void readsThePageWithTheReaderStartedAfter();
    void readsTheNoticeInAPagesPlace();

private:
    // Starts the program and makes its window active; true once Orca has named the control with the
    // focus.
    bool startAndHear(Program &program, const QString &executable = {});
    // Makes the window active (having left it first, with `leaveFirst`) and waits until Orca names the
    // control with the focus. A person who hears nothing, as from a reader still settling in on a
    // loaded machine, leaves the window and comes back once more.
    bool activateAndHear(const Program &program, const Window &window, bool leaveFirst);
    // Presses `keys` and waits until Orca says `text` in answer.
    bool pressAndHear(const QString &keys, const QString &text, std::chrono::milliseconds timeout = 10s);
    // Starts Orca's say-all and waits until it has read each of `lines`, in any order.
    bool sayAllReads(const QStringList &lines);
    // From the Exit button, selects `title` (2 or later) in the list as a person does.
    bool selectTitle(int title);
    // Waits, as a person listens to the title, until the page's text for the reader is that title's.
    static bool pageTextComes(const Program &program, int title);
    // Goes on from a selected `title` into its page, once it has come: Orca says its title.
    bool goToThePage(const Program &program, int title);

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

bool tst_ScreenReader::startAndHear(Program &program, const QString &executable)
{
    if (!program.start(executable))
        return false;
    const Window window = program.waitForWindow();
    return !window.isNull() && activateAndHear(program, window, false);
}

bool tst_ScreenReader::activateAndHear(const Program &program, const Window &window, bool leaveFirst)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (leaveFirst || attempt > 0) {
            // Left for certain: the program has told the bus, as it tells the reader, that its window is
            // no longer active. (Activated again before that, it would have nothing new to tell.)
            tool(u"xdotool"_s, {u"windowminimize"_s, u"--sync"_s, window.id});
            AccessibleControls controls(program);
            const Control frame = controls.find(Role::Frame, design::Caption.toString());
            if (!frame || !retryUntil([&] { return !frame.isActive(); }, 10000))
                qWarning("The window did not become inactive: %s", frame ? "it stayed active" : frame.why());
        }
        const qsizetype before = m_reader->spoken().size();
        activate(window);
        if (m_reader->waitToSay(design::Exit.toString(), before, 20s))
            return true;
        qWarning().noquote() << "As the window became active Orca said:" << m_reader->spoken().mid(before);
    }
    return false;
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
    const qsizetype beforeStart = m_reader->spoken().size();
    QVERIFY(startAndHear(program));
    // Orca names the window as it becomes active, before the control with the focus.
    QVERIFY(m_reader->hasSaid(design::Caption.toString(), beforeStart));

    // Tab past the update button and the tab row to the list, which says its name; the arrows then
    // read the titles. (The first key can take long: in runs by hand, with Orca started just before
    // the program, it reached Orca 21 s late, after Qt's call to the accessibility bus timed out.)
    QVERIFY(pressAndHear(u"Tab"_s, design::Update.toString(), 40s));
    QVERIFY(pressAndHear(u"Tab"_s, design::RecipesTab.toString()));
    QVERIFY(pressAndHear(u"Tab"_s, design::ListName.toString()));
    QVERIFY(pressAndHear(u"Down"_s, RecipeCatalogue::title(2)));
    QVERIFY(pressAndHear(u"Down"_s, RecipeCatalogue::title(3)));

    // Tab into the page, once it has come: Orca says the page's name, its recipe's title.
    QVERIFY(goToThePage(program, 3));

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

bool tst_ScreenReader::sayAllReads(const QStringList &lines)
{
    const qsizetype before = m_reader->spoken().size();
    // Held as a person holds a key: Orca 51 takes a press whose release comes before it has acted on
    // it for another key.
    hold(keyOf(u"KP_Add"_s), 200ms);
    bool heard = true;
    for (const QString &line : lines)
        heard = heard && m_reader->waitToSay(line, before, 30s);
    if (!heard) {
        qWarning().noquote() << "Say-all read:" << m_reader->spoken().mid(before);
        QDir().mkpath(u"screenshots"_s);
        QFile::remove(u"screenshots/orca-say-all.log"_s);
        QFile::copy(m_reader->logPath(), u"screenshots/orca-say-all.log"_s);
        QProcess::execute(u"sh"_s, {u"-c"_s, u"rm -rf screenshots/orca-home && cp -r '%1' screenshots/orca-home"_s.arg(
                                                 m_reader->home())});
    }
    return heard;
}

bool tst_ScreenReader::selectTitle(int title)
{
    // The list is the third stop from the Exit button; Down selects title 2, Down again title 3.
    if (!pressAndHear(u"Tab"_s, design::Update.toString(), 40s)
        || !pressAndHear(u"Tab"_s, design::RecipesTab.toString())
        || !pressAndHear(u"Tab"_s, design::ListName.toString()))
        return false;
    for (int at = 2; at <= title; ++at) {
        if (!pressAndHear(u"Down"_s, RecipeCatalogue::title(at)))
            return false;
    }
    return true;
}

bool tst_ScreenReader::pageTextComes(const Program &program, int title)
{
    AccessibleControls controls(program);
    const Control text = controls.find(Role::Text, RecipeCatalogue::title(title));
    if (!text)
        qWarning("%s", text.why());
    return bool(text);
}

bool tst_ScreenReader::goToThePage(const Program &program, int title)
{
    return pageTextComes(program, title) && pressAndHear(u"Tab"_s, RecipeCatalogue::title(title));
}

void tst_ScreenReader::readsThePageAloud()
{
    Program program;
    QVERIFY(startAndHear(program));
    QVERIFY(selectTitle(2));
    QVERIFY(goToThePage(program, 2));
    // Down reads the page line by line, from its title on.
    QVERIFY(pressAndHear(u"Down"_s, u"方名"_s));
    QVERIFY(pressAndHear(u"Down"_s, u"主治"_s));
    // Say-all reads from there to the end.
    QVERIFY(sayAllReads({NoText}));

    // Back to the list and on to the next recipe: the page read is the new one.
    QVERIFY(pressAndHear(u"shift+Tab"_s, design::ListName.toString()));
    QVERIFY(pressAndHear(u"Down"_s, RecipeCatalogue::title(3)));
    QVERIFY(goToThePage(program, 3));
    // Orca 49 and later start say-all where they last read, in whichever text (here the last page's
    // end); Ctrl+Home tells them the top, where the page's text already stands, and they read its first
    // line. Orca before 49 reads a text from its own caret, which a new page puts at its top.
    if (m_reader->version() >= 49) {
        // Held as a person holds it. Orca takes the move for Ctrl+Home's only while Ctrl+Home is the last
        // key it has met, and on a loaded machine it can meet the move after Ctrl's release: a person who
        // hears nothing presses it again.
        bool heard = false;
        for (int press = 0; press < 3 && !heard; ++press) {
            const qsizetype before = m_reader->spoken().size();
            hold(u"ctrl+Home"_s, 200ms);
            heard = m_reader->waitToSay(RecipeCatalogue::title(3), before, 10s);
            if (!heard)
                qWarning().noquote() << "After Ctrl+Home Orca said:" << m_reader->spoken().mid(before);
        }
        QVERIFY2(heard, "Orca said nothing of the page's top for Ctrl+Home");
    }
    QVERIFY(sayAllReads({RecipeCatalogue::title(3), NoText}));

    // Tab goes on from the page's text to the page itself, as the engine offers it (its links are the
    // engine's stops from there).
    QVERIFY(pressAndHear(u"shift+Tab"_s, design::ListName.toString()));
    QVERIFY(pressAndHear(u"Home"_s, RecipeCatalogue::title(1)));
    QVERIFY(goToThePage(program, 1));
    QVERIFY(pressAndHear(u"Tab"_s, u"document"_s));
}

void tst_ScreenReader::readsThePageWithTheReaderStartedAfter()
{
    // The reader comes up after the program's window, as when a person starts it later.
    m_reader.reset();
    Program program;
    QVERIFY(program.start());
    const Window window = program.waitForWindow();
    QVERIFY(!window.isNull());
    activate(window);
    m_reader = std::make_unique<ScreenReader>();
    QVERIFY2(m_reader->why().isEmpty(), qPrintable(m_reader->why()));
    // The person comes back to the window from wherever the reader was started. (Orca meeting a
    // window already active takes the focus the web engine claims for its page, which it is not.)
    QVERIFY2(activateAndHear(program, window, true), "Orca did not name the control with the focus");
    QVERIFY(selectTitle(3));
    QVERIFY(goToThePage(program, 3));
    QVERIFY(sayAllReads({RecipeCatalogue::title(3), NoText}));
    // The page itself is there for it too, as the engine offers it: its document, with the page's
    // parts in it.
    QVERIFY(pressAndHear(u"Tab"_s, u"document"_s));
    AccessibleControls controls(program);
    const Control document = controls.find(Role::DocumentWeb, RecipeCatalogue::title(3));
    QVERIFY2(document, document.why());
    QVERIFY2(document.child(0), "the page's document holds nothing");
}

void tst_ScreenReader::readsTheNoticeInAPagesPlace()
{
    // The second page's script never ends: the view gives the page up after the engine's own wait for
    // a hung page, and says so in its place.
    ProgramCopy copy;
    QVERIFY(copy.isValid());
    QVERIFY(copy.writePage(1, "<title>one</title><h1>第一页</h1>"));
    QVERIFY(copy.writePage(2, "<title>two</title><script>for (;;) {}</script>"));
    Program program;
    QVERIFY(startAndHear(program, copy.executable()));
    QVERIFY(selectTitle(2));
    AccessibleControls controls(program);
    const QString notice = u"此页长时间没有响应，已被停止。"_s;
    const Control shown = controls.find(Role::Label, notice, 30s);
    QVERIFY2(shown, shown.why());
    // The page's text is the notice, not the page before. (Orca takes its time over the fresh view's
    // events on a loaded machine.)
    QVERIFY(pressAndHear(u"Tab"_s, notice, 30s));
    QVERIFY(sayAllReads({notice}));
}

QTEST_GUILESS_MAIN(tst_ScreenReader)
#include "tst_screenreader.moc"
