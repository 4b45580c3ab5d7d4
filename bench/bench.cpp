// Measures the program against the toolkit's own floor, on the X display it is given, and prints
// the figures: start to first paint, the first page at once, a selection to its page on screen,
// memory, short-term and over a long soak, and what it does at rest. Runs of the program and of its
// floor alternate; each figure is printed with the spread of its ratio over the runs.
//
// Everything is measured as a person meets it: from outside, by real input through the X test
// extension and by what appears on the screen. Each page of the test's page folder is one colour,
// so the colour at the screen's centre (inside the page view of a centred window) tells which page
// is shown.
#include "builtskin.h"
#include "colourpages.h"
#include "designvalues.h"
#include "figures.h"
#include "run.h"
#include "skin/framegeometry.h"
#include "ui/formgeometry.h"
#include "xdisplay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMargins>
#include <QPoint>
#include <QStringList>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace {

constexpr unsigned XK_Tab = 0xff09, XK_Home = 0xff50, XK_Up = 0xff52, XK_Down = 0xff54;
// A held-down key repeats about this often.
constexpr milliseconds HeldKeyPace(25);
// The engine draws a page's frames at this pace.
constexpr double FrameMs = 1000.0 / 60;
// The program's own notes of each navigation it asks for, on the steady clock.
const QString SelectionNotes = u"*=false;quelvaro.selection.debug=true"_s;

double steadyMs(steady_clock::time_point time)
{
    return duration<double, std::milli>(time.time_since_epoch()).count();
}

// The program's share of each selection: from its key's press to the program's navigation call,
// the first one it noted after the press.
std::vector<double> ownShares(const QByteArray &log, const std::vector<double> &presses)
{
    constexpr QByteArrayView Note = "navigation at ";
    std::vector<double> navigations;
    for (const QByteArray &line : log.split('\n')) {
        const qsizetype at = line.indexOf(Note);
        if (at >= 0)
            navigations.push_back(line.mid(at + Note.size()).split(' ').first().toDouble());
    }
    std::vector<double> shares;
    for (const double press : presses) {
        const auto next = std::find_if(navigations.cbegin(), navigations.cend(), [&](double n) { return n > press; });
        if (next != navigations.cend())
            shares.push_back(*next - press);
    }
    return shares;
}

using colourpages::pageOf;
using colourpages::Rgb;

bool waitFor(const std::function<bool()> &done, milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeout.count()) {
        if (done())
            return true;
        QThread::usleep(500);
    }
    return done();
}

struct Programs
{
    QString quelvaro; // a copy of the program beside the colour pages
    QString widgets;  // bare window with the list
    QString webview;  // bare web view
    QString pages;
};

void waitForEmptyScreen(const XDisplay &display)
{
    waitFor([&] { return display.centre() == Rgb(); }, 5s);
}

bool waitForPaint(const XDisplay &display, milliseconds timeout = 30s)
{
    return waitFor([&] { return !(display.centre() == Rgb()); }, timeout);
}

bool waitForPage(const XDisplay &display, int page, milliseconds timeout)
{
    return waitFor([&] { return pageOf(display.centre()) == page; }, timeout);
}

double measureStart(XDisplay &display, const QString &program, const QStringList &arguments)
{
    waitForEmptyScreen(display);
    Run run(program, arguments);
    if (!waitForPaint(display))
        return -1;
    return run.elapsedMs();
}

// Where title 1 stands: the window is centred; its client area lies inside the skin's frame, the list
// below the tab row, one title per row; all of it `scale` screen pixels to the design's one.
QPoint firstTitle(const XDisplay &display, double scale)
{
    const skin::Skin &skin = builtSkin();
    const QSize outer = skin::outerSize(skin, design::ClientSize) * scale;
    const QPoint at = formgeometry::desktopCenter(outer, QRect(0, 0, display.width(), display.height()));
    const QMargins frame = skin::frameMargins(skin);
    const QPoint inWindow(frame.left() + 60, frame.top() + design::TabRowHeight + design::TitleHeight / 2);
    return at + inWindow * scale;
}

// Once the program's window is painted, a click on title 1; then, for either, until page 1 is on the
// screen.
bool showFirstPage(XDisplay &display, bool quelvaro, double scale)
{
    if (quelvaro) {
        if (!waitForPaint(display))
            return false;
        const QPoint title = firstTitle(display, scale);
        display.click(title.x(), title.y());
    }
    return waitForPage(display, 1, 30s);
}

// Process start, a click on title 1 as soon as the window is painted, until page 1 is on the screen;
// the bare view loads page 1 at its own start.
double measureFirstPage(XDisplay &display, const Programs &programs, bool quelvaro, double scale)
{
    waitForEmptyScreen(display);
    Run run(quelvaro ? programs.quelvaro : programs.webview, quelvaro ? QStringList() : QStringList{programs.pages});
    if (!showFirstPage(display, quelvaro, scale))
        return -1;
    return run.elapsedMs();
}

// A process tree's memory in megabytes.
struct Megabytes
{
    double pss = 0;
    double uss = 0;
};

// None where a process of the tree could not be read: such a reading would leave it out, and the
// figures take no reading of nothing.
Megabytes memoryOf(const Run &run)
{
    const TreeMemory memory = treeMemory(run.pid());
    if (memory.unreadable > 0) {
        std::fprintf(stderr, "bench: the memory of %d of the program's processes could not be read\n",
                     memory.unreadable);
        return {};
    }
    return {memory.pssKb / 1024.0, memory.ussKb / 1024.0};
}

struct SelectionRun
{
    double selectionMs = 0;        // the median of the timed selections
    std::vector<double> ownShares; // the program's, for each timed selection
    Megabytes firstPage;
    Megabytes held;
    std::vector<double> heldUss; // while the held keys go on, every ProgressEvery
    bool lastPageShown = false;
};

// What is being measured, as it goes: the figures come at the end, some 22 minutes later.
template <class... Args> void progress(const char *format, Args... args)
{
    std::fprintf(stderr, format, args...);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// A long run of selections says how far it has come at least this often.
constexpr seconds ProgressEvery(30);
// Memory after selections is read once the engine has been at rest this long: the page's script
// engine gives back the heap it grew for its work some 8 s into a rest.
constexpr seconds MemorySettles(10);

// Selections as the list's keys make them, page by page: timed ones, then at a held key's pace.
SelectionRun measureSelections(XDisplay &display, Run &run, bool quelvaro, int selections, int held)
{
    SelectionRun result;
    // The window manager gives the new window the keyboard a moment after it is first painted.
    waitForPaint(display);
    QThread::msleep(500);
    if (quelvaro) {
        // The focus starts on the Exit button; the list is the third stop, and Home selects title 1.
        for (int i = 0; i < 3; ++i)
            display.key(XK_Tab);
        display.key(XK_Home);
    }
    if (!waitForPage(display, 1, 30s)) {
        std::fputs("bench: the first page did not show\n", stderr);
        return result;
    }
    QThread::sleep(1);
    result.firstPage = memoryOf(run);

    int page = 1;
    std::vector<double> times, presses;
    for (int i = 0; i < selections; ++i) {
        QElapsedTimer clock;
        clock.start();
        presses.push_back(steadyMs(display.key(XK_Down)));
        ++page;
        if (waitForPage(display, page, 10s))
            times.push_back(clock.nsecsElapsed() / 1e6);
    }
    result.selectionMs = median(times);
    if (quelvaro)
        result.ownShares = ownShares(run.log(), presses);

    int direction = 1;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    for (int i = 0; i < held; ++i) {
        if (page + direction < 1 || page + direction > 200)
            direction = -direction;
        display.key(direction > 0 ? XK_Down : XK_Up);
        page += direction;
        QThread::msleep(HeldKeyPace.count());
        if (sinceProgress.elapsed() >= duration_cast<milliseconds>(ProgressEvery).count()) {
            sinceProgress.restart();
            const Megabytes now = memoryOf(run);
            if (now.uss > 0)
                result.heldUss.push_back(now.uss);
            progress("    %d of %d held-key selections: %.1f MB private (USS), %.1f MB PSS", i + 1, held, now.uss,
                     now.pss);
        }
    }
    result.lastPageShown = waitForPage(display, page, 10s);
    QThread::sleep(static_cast<unsigned long>(MemorySettles.count()));
    result.held = memoryOf(run);
    return result;
}

// Wake-ups and processor time a second of a process tree at rest, over `window`.
struct Rest
{
    double wakeUps = 0;
    double cpuMs = 0;
};

Rest restOver(const Run &run, seconds window)
{
    const QHash<qint64, ThreadActivity> before = treeActivity(run.pid());
    QThread::sleep(static_cast<unsigned long>(window.count()));
    const ThreadActivity done = activityBetween(before, treeActivity(run.pid()));
    const auto span = double(window.count());
    return {double(done.wakeUps) / span, done.cpuMs / span};
}

struct RestRun
{
    Rest visible, minimized;
    bool measured = false;
};

// Page 1 shown (the program's by a click on its title), the pointer in the screen's corner, away from
// the window: first with the window on the screen, then minimized. Each after what its start, or the
// minimizing, set going has had `settle` to end.
RestRun measureRest(XDisplay &display, const Programs &programs, bool quelvaro, double scale, seconds window)
{
    constexpr seconds Settle(3);
    RestRun result;
    waitForEmptyScreen(display);
    Run run(quelvaro ? programs.quelvaro : programs.webview, quelvaro ? QStringList() : QStringList{programs.pages});
    if (!showFirstPage(display, quelvaro, scale))
        return result;
    display.movePointer(display.width() - 1, display.height() - 1);
    QThread::sleep(static_cast<unsigned long>(Settle.count()));
    result.visible = restOver(run, window);
    if (display.minimizeWindowsOf(run.pid()) == 0 || !waitFor([&] { return display.centre() == Rgb(); }, 10s))
        return result;
    QThread::sleep(static_cast<unsigned long>(Settle.count()));
    result.minimized = restOver(run, window);
    result.measured = true;
    return result;
}

QString cpuModel()
{
    QFile cpu(u"/proc/cpuinfo"_s);
    if (cpu.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : cpu.readAll().split('\n')) {
            if (line.startsWith("model name"))
                return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
        }
    }
    return u"unknown CPU"_s;
}

// How many runs of each kind, from the command line.
struct Options
{
    int startRuns = 9;
    int firstPageRuns = 9;
    int selectionRuns = 3;
    int selections = 50;
    int held = 2000;
    int soak = 20000;
    int restRuns = 3;
    int restSeconds = 20;
    // Screen pixels to each of the program's, as a scaled desktop gives them (and its floors alike).
    double scale = 1;
};

Options readOptions(const QStringList &args)
{
    const auto option = [&](const QString &name, int fallback) {
        const qsizetype at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };
    Options options;
    options.startRuns = option(u"--start-runs"_s, options.startRuns);
    options.firstPageRuns = option(u"--first-page-runs"_s, options.firstPageRuns);
    options.selectionRuns = option(u"--selection-runs"_s, options.selectionRuns);
    options.selections = option(u"--selections"_s, options.selections);
    options.held = option(u"--held"_s, options.held);
    options.soak = option(u"--soak"_s, options.soak);
    options.restRuns = option(u"--rest-runs"_s, options.restRuns);
    options.restSeconds = option(u"--rest-seconds"_s, options.restSeconds);
    const qsizetype scaleAt = args.indexOf(u"--scale"_s);
    if (scaleAt >= 0 && scaleAt + 1 < args.size())
        options.scale = std::max(1.0, args.at(scaleAt + 1).toDouble());
    return options;
}

// The program copied into `folder` with its engine and the test pages beside it, and its floors.
std::optional<Programs> preparePrograms(const QString &folder)
{
    Programs programs;
    programs.pages = folder + u"/txt";
    programs.quelvaro = folder + u"/quelvaro";
    programs.widgets = QString::fromUtf8(QUELVARO_BASELINE_WIDGETS);
    programs.webview = QString::fromUtf8(QUELVARO_BASELINE_WEBVIEW);
    if (!colourpages::write(programs.pages)) {
        std::fputs("bench: cannot write the test pages\n", stderr);
        return std::nullopt;
    }
    const QString engine = QString::fromUtf8(QUELVARO_ENGINE_MODULE);
    if (!QFile::copy(QString::fromUtf8(QUELVARO_PROGRAM), programs.quelvaro)
        || !QFile::copy(engine, folder + u'/' + QFileInfo(engine).fileName())) {
        std::fputs("bench: cannot copy the program\n", stderr);
        return std::nullopt;
    }
    return programs;
}

// A memory figure in both measures.
struct MemoryFigure
{
    Figure pss, uss;
    void add(const Megabytes &value, const Megabytes &base)
    {
        pss.add(value.pss, base.pss);
        uss.add(value.uss, base.uss);
    }
};

// Rates at rest, each run's, for the program and for the bare view.
struct RestFigure
{
    std::vector<double> wakeUps[2], cpuMs[2];
    void add(const Rest &program, const Rest &bare)
    {
        wakeUps[0].push_back(program.wakeUps);
        wakeUps[1].push_back(bare.wakeUps);
        cpuMs[0].push_back(program.cpuMs);
        cpuMs[1].push_back(bare.cpuMs);
    }
};

struct Figures
{
    Figure start, firstPage, selection;
    MemoryFigure firstPageMemory, heldMemory, bareHeldMemory, soakMemory;
    RestFigure restVisible, restMinimized;
    std::vector<double> soakUss;
    std::vector<double> ownShares;
    int lastPageMisses = 0;
    bool soakResponsive = true;
};

Figures measure(XDisplay &display, const Programs &programs, const Options &options)
{
    Figures figures;
    if (options.startRuns > 0)
        progress("start to first paint: %d runs of the program and of the bare window", options.startRuns);
    for (int i = 0; i < options.startRuns; ++i) {
        const double real = measureStart(display, programs.quelvaro, {});
        const double bare = measureStart(display, programs.widgets, {});
        figures.start.add(real, bare);
        progress("  run %d of %d: %.1f ms, bare window %.1f ms", i + 1, options.startRuns, real, bare);
    }
    if (options.firstPageRuns > 0)
        progress("first page at once: %d runs of the program and of the bare view", options.firstPageRuns);
    for (int i = 0; i < options.firstPageRuns; ++i) {
        const double real = measureFirstPage(display, programs, true, options.scale);
        const double bare = measureFirstPage(display, programs, false, options.scale);
        figures.firstPage.add(real, bare);
        progress("  run %d of %d: %.1f ms, bare view %.1f ms", i + 1, options.firstPageRuns, real, bare);
    }
    if (options.selectionRuns > 0)
        progress("selections and their memory: %d runs of the program and of the bare view, %d timed selections "
                 "and %d at a held key's pace each",
                 options.selectionRuns, options.selections, options.held);
    for (int i = 0; i < options.selectionRuns; ++i) {
        SelectionRun runs[2];
        for (const bool quelvaro : {true, false}) {
            waitForEmptyScreen(display);
            Run run(quelvaro ? programs.quelvaro : programs.webview,
                    quelvaro ? QStringList() : QStringList{programs.pages}, quelvaro ? SelectionNotes : u"*=false"_s);
            runs[quelvaro ? 0 : 1] = measureSelections(display, run, quelvaro, options.selections, options.held);
        }
        figures.ownShares.insert(figures.ownShares.end(), runs[0].ownShares.cbegin(), runs[0].ownShares.cend());
        figures.lastPageMisses += !runs[0].lastPageShown;
        figures.selection.add(runs[0].selectionMs, runs[1].selectionMs);
        figures.firstPageMemory.add(runs[0].firstPage, runs[1].firstPage);
        figures.heldMemory.add(runs[0].held, runs[0].firstPage);
        figures.bareHeldMemory.add(runs[1].held, runs[1].firstPage);
        progress("  run %d of %d: a selection %.1f ms, bare view %.1f ms", i + 1, options.selectionRuns,
                 runs[0].selectionMs, runs[1].selectionMs);
    }
    if (options.soak > 0) {
        progress("the soak: %d selections at a held key's pace, one run of the program", options.soak);
        waitForEmptyScreen(display);
        Run run(programs.quelvaro, {});
        const SelectionRun result = measureSelections(display, run, true, 0, options.soak);
        figures.lastPageMisses += !result.lastPageShown;
        figures.soakMemory.add(result.held, result.firstPage);
        figures.soakUss = result.heldUss;
        // Still answering: Home goes back to the first page at once.
        display.key(XK_Home);
        figures.soakResponsive = waitForPage(display, 1, 10s);
        progress("  done: %.1f MB private (USS) after the soak, %.1f MB after its first page", result.held.uss,
                 result.firstPage.uss);
    }
    if (options.restRuns > 0)
        progress("at rest: %d runs of the program and of the bare view, %d s visible and %d s minimized each",
                 options.restRuns, options.restSeconds, options.restSeconds);
    for (int i = 0; i < options.restRuns; ++i) {
        const seconds window(options.restSeconds);
        const RestRun real = measureRest(display, programs, true, options.scale, window);
        const RestRun bare = measureRest(display, programs, false, options.scale, window);
        if (!real.measured || !bare.measured) {
            progress("  run %d of %d: a window did not show, or did not minimize", i + 1, options.restRuns);
            continue;
        }
        figures.restVisible.add(real.visible, bare.visible);
        figures.restMinimized.add(real.minimized, bare.minimized);
        progress("  run %d of %d: %.2f wake-ups a second visible, %.2f minimized; bare view %.2f and %.2f", i + 1,
                 options.restRuns, real.visible.wakeUps, real.minimized.wakeUps, bare.visible.wakeUps,
                 bare.minimized.wakeUps);
    }
    return figures;
}

void printFigures(const Figures &figures, const Options &options)
{
    report("start to first paint", figures.start, "bare window", "ms", "<= 1.15");
    report("first page at once", figures.firstPage, "bare view", "ms", "<= 0.9");
    report("selection to page shown", figures.selection, "bare view", "ms", "<= 1.0");
    if (!figures.selection.values.empty()) {
        std::printf("  in frames of %.1f ms               %8.1f     %-16s %8.1f\n", FrameMs,
                    median(figures.selection.values) / FrameMs, "bare view", median(figures.selection.bases) / FrameMs);
    }
    if (!figures.ownShares.empty()) {
        std::printf("  the program's own, key to navigation %6.2f ms (max %.2f, %zu selections)  goal < 1 ms\n",
                    median(figures.ownShares), *std::max_element(figures.ownShares.cbegin(), figures.ownShares.cend()),
                    figures.ownShares.size());
    }
    // Memory as the shares of every page mapped (PSS), and as the pages the processes alone hold (USS),
    // which other programs mapping the same libraries cannot move.
    report("memory after the first page (PSS)", figures.firstPageMemory.pss, "bare view", "MB", "<= 0.8");
    report("  private (USS)", figures.firstPageMemory.uss, "bare view", "MB", "-");
    report("memory after held-key selections", figures.heldMemory.uss, "own first page", "MB", "<= 1.05 (USS)");
    report("  PSS", figures.heldMemory.pss, "own first page", "MB", "-");
    report("  the bare view, the same way", figures.bareHeldMemory.uss, "its first page", "MB", "- (USS)");
    report("  PSS", figures.bareHeldMemory.pss, "its first page", "MB", "-");
    report("memory after the soak", figures.soakMemory.uss, "own first page", "MB", "<= 1.08 (USS)");
    report("  PSS", figures.soakMemory.pss, "own first page", "MB", "-");
    if (figures.soakUss.size() >= 2) {
        // Whether it levels off: the memory while the keys went on, from the first reading to the last.
        const auto [least, most] = std::minmax_element(figures.soakUss.cbegin(), figures.soakUss.cend());
        std::printf(
            "  during the soak, every %lld s      %8.1f MB  to %.1f MB (%.1f-%.1f, %zu readings)  ratio %5.2f\n",
            static_cast<long long>(ProgressEvery.count()), figures.soakUss.front(), figures.soakUss.back(), *least,
            *most, figures.soakUss.size(), figures.soakUss.back() / figures.soakUss.front());
    }
    // All threads of the process tree, the pointer away from the window.
    reportBoth("at rest, visible: wake-ups", figures.restVisible.wakeUps[0], "bare view",
               figures.restVisible.wakeUps[1], "/s", "<= bare view");
    reportBoth("  processor time", figures.restVisible.cpuMs[0], "bare view", figures.restVisible.cpuMs[1], "ms/s",
               "-");
    reportBoth("at rest, minimized: wake-ups", figures.restMinimized.wakeUps[0], "bare view",
               figures.restMinimized.wakeUps[1], "/s", "<= bare view");
    reportBoth("  processor time", figures.restMinimized.cpuMs[0], "bare view", figures.restMinimized.cpuMs[1], "ms/s",
               "-");
    std::printf("selections per run: %d timed, %d at a held key's pace (%lld ms), a soak of %d; last page shown: %s; "
                "responsive after the soak: %s\n",
                options.selections, options.held, static_cast<long long>(HeldKeyPace.count()), options.soak,
                figures.lastPageMisses == 0 ? "always" : "NOT always", figures.soakResponsive ? "yes" : "NO");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const Options options = readOptions(application.arguments());
    // Every run below, the program's and its floors', inherits the scale.
    if (options.scale != 1)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(options.scale));
    QTemporaryDir root;
    const std::optional<Programs> programs = preparePrograms(root.filePath(u"quelvaro"_s));
    if (!programs)
        return 1;

    XDisplay display;
    builtSkin(); // read before the first run: a skin that cannot be read ends the benchmark at once
    std::printf("Quelvaro benchmark on %s, %d cores, %s\n", qPrintable(cpuModel()), QThread::idealThreadCount(),
                qPrintable(QSysInfo::prettyProductName()));
    std::printf("Display %s: %s, %dx%d, %g screen pixels to the program's one\n", qgetenv("DISPLAY").constData(),
                qPrintable(display.vendor()), display.width(), display.height(), options.scale);
    std::printf("Runs alternate between the program and its floor: %d starts, %d first pages, %d selection runs "
                "each; a soak of %d selections\n\n",
                options.startRuns, options.firstPageRuns, options.selectionRuns, options.soak);
    std::fflush(stdout);

    printFigures(measure(display, *programs, options), options);
    return 0;
}
