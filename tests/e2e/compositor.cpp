#include "compositor.h"

#include "harness_p.h"
#include "input.h"
#include "screen.h"
#include "tools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace desktop {

using namespace detail;

namespace {

const QString Socket = u"quelvaro-test"_s;

// Where the picture differs from `empty` in rows and columns of more changed pixels than a pointer's
// cursor has.
QRect changedArea(const QImage &shot, const QImage &empty)
{
    if (shot.size() != empty.size())
        return {};
    constexpr int MoreThanACursor = 40;
    QList<int> inRow(shot.height());
    QList<int> inColumn(shot.width());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (!nearlySameColour(shot.pixel(x, y), empty.pixel(x, y))) {
                ++inRow[y];
                ++inColumn[x];
            }
        }
    }
    const auto first = [](const QList<int> &counts) {
        return int(std::find_if(counts.begin(), counts.end(), [](int n) { return n > MoreThanACursor; })
                   - counts.begin());
    };
    const auto last = [](const QList<int> &counts) {
        return int(counts.rend()
                   - std::find_if(counts.rbegin(), counts.rend(), [](int n) { return n > MoreThanACursor; }))
               - 1;
    };
    const int top = first(inRow);
    const int left = first(inColumn);
    if (top >= shot.height() || left >= shot.width())
        return {};
    return QRect(QPoint(left, top), QPoint(last(inColumn), last(inRow)));
}

// Starts a desktop tool the harness keeps running; one that cannot start ends the test run.
void startTool(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        qFatal("The desktop tool %s cannot start: %s", qPrintable(program), qPrintable(process.errorString()));
}

// A helper's next line of answer; what it said until it ended or the time ran out, if it gave none.
QByteArray nextLine(QProcess &process, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine() && process.state() == QProcess::Running && !deadline.hasExpired())
        process.waitForReadyRead(100);
    return process.canReadLine() ? process.readLine() : process.readAll();
}

bool isOneColour(const QImage &shot, QRgb colour)
{
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}

} // namespace

bool nearlySameColour(QRgb a, QRgb b)
{
    constexpr int Rounding = 2;
    return std::abs(qRed(a) - qRed(b)) <= Rounding && std::abs(qGreen(a) - qGreen(b)) <= Rounding
           && std::abs(qBlue(a) - qBlue(b)) <= Rounding;
}

std::optional<WaylandCompositor::Kind> WaylandCompositor::kindAskedFor()
{
    const QString name = qEnvironmentVariable("QUELVARO_COMPOSITOR", nameOf(Kind::Weston));
    for (const Kind kind : {Kind::Weston, Kind::Mutter}) {
        if (name == nameOf(kind))
            return kind;
    }
    return std::nullopt;
}

QString WaylandCompositor::nameOf(Kind kind)
{
    return kind == Kind::Weston ? u"weston"_s : u"mutter"_s;
}

WaylandCompositor::WaylandCompositor(Kind kind, const QSize &size, int scale)
    : m_kind(kind)
    , m_size(size)
    , m_scale(kind == Kind::Weston ? scale : 1)
    , m_previousDisplay(qgetenv("WAYLAND_DISPLAY"))
    , m_previousRuntime(qgetenv("XDG_RUNTIME_DIR"))
{
    // A runtime folder of its own, as private as a session's (QTemporaryDir makes it 0700).
    if (!m_runtime.isValid())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
    environment.remove(u"WAYLAND_DISPLAY"_s);
    if (kind == Kind::Mutter) {
        environment.insert(u"MUTTER_DEBUG_DUMMY_MODE_SPECS"_s, u"%1x%2"_s.arg(size.width()).arg(size.height()));
        // Settings of its own, without the animations that a screenshot could catch halfway.
        if (!writeSettings(m_runtime.filePath(u"config/glib-2.0/settings/keyfile"_s),
                           "[org/gnome/desktop/interface]\nenable-animations=false\n"))
            return;
        environment.insert(u"XDG_CONFIG_HOME"_s, m_runtime.filePath(u"config"_s));
        environment.insert(u"GSETTINGS_BACKEND"_s, u"keyfile"_s);
    }
    m_compositor.setProcessEnvironment(environment);
    m_compositor.setStandardOutputFile(QProcess::nullDevice());
    m_compositor.setStandardErrorFile(m_runtime.filePath(u"compositor.log"_s));

    if (kind == Kind::Mutter && !offersNestedMode()) {
        m_headless = true;
        m_valid = startHeadlessMutter();
        return;
    }
    const std::optional<QPoint> origin = kind == Kind::Weston ? startWeston() : startMutter();
    if (!origin)
        return;
    m_outputOrigin = *origin;
    // The seat follows the X pointer once the pointer has entered the output. A pointer that an
    // earlier test left where the output then came up is not followed, and a click lands at the
    // output's corner; so the pointer is taken out and brought back in.
    desktop::movePointer(QPoint(0, 0));
    const QPoint middle(size.width() / 2, size.height() / 2);
    movePointer(middle);
    if (kind == Kind::Mutter) {
        // Nested, it passes no pointer motion on to its clients until its seat has seen a button: the
        // first program's first click would land where the pointer entered its window. A click on the
        // empty desktop, where nothing takes it, sets the motion going.
        click(middle);
    } else {
        QRect cursor;
        const bool following = QTest::qWaitFor(
            [&] {
                cursor = viewGeometry(u"role wl_pointer-cursor"_s);
                return !cursor.isEmpty() && (cursor.topLeft() - middle).manhattanLength() < 64;
            },
            5000);
        if (!following) {
            m_failure = u"its pointer did not follow to %1,%2 (its cursor at %3,%4 %5x%6)"_s.arg(middle.x())
                            .arg(middle.y())
                            .arg(cursor.x())
                            .arg(cursor.y())
                            .arg(cursor.width())
                            .arg(cursor.height());
            return;
        }
    }
    m_valid = true;
}

std::optional<QPoint> WaylandCompositor::startWeston()
{
    // Still from the first frame on: no fades or zooms that a screenshot could catch halfway. And no
    // panel: its launcher would open a terminal for a click left there, and its clock ticks.
    const QString settings = m_runtime.filePath(u"weston.ini"_s);
    if (!writeSettings(settings, "[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\n"
                                 "focus-animation=none\nlocking=false\npanel-position=none\n"))
        return std::nullopt;
    // The X11 backend has a seat (the headless one has none); --debug lets the screenshooter in.
    launch(u"weston"_s, {u"--config="_s + settings, u"--backend=x11-backend.so"_s, u"--socket="_s + Socket,
                         u"--width=%1"_s.arg(m_size.width()), u"--height=%1"_s.arg(m_size.height()),
                         u"--scale=%1"_s.arg(m_scale), u"--use-pixman"_s, u"--debug"_s, u"--idle-time=0"_s});
    // Ready once its output is on the X screen, its shell has put up the background, and the picture
    // holds still.
    std::optional<QRect> output;
    const bool shown = QTest::qWaitFor(
        [&] {
            output = outputWindow(u"Weston Compositor - screen0"_s);
            return output
                   && ask(u"weston-debug"_s, {u"scene-graph"_s})
                          .value_or(QString())
                          .contains(u"background for output"_s);
        },
        20000);
    if (!shown) {
        m_failure = output ? u"its shell put up no background"_s : u"its output window was not shown"_s;
        return std::nullopt;
    }
    if (!waitUntilStill()) {
        m_failure = u"its picture did not hold still"_s;
        return std::nullopt;
    }
    return output->topLeft();
}

std::optional<QPoint> WaylandCompositor::startMutter()
{
    // Nested: its output is a window of the X server it runs on; no X server of its own for older
    // programs, and no session manager to register with.
    launch(u"mutter"_s,
           {u"--nested"_s, u"--wayland"_s, u"--no-x11"_s, u"--wayland-display="_s + Socket, u"--sm-disable"_s});
    std::optional<QRect> output;
    const bool shown = QTest::qWaitFor(
        [&] {
            output = outputWindow(u"mutter"_s);
            return output && QFile::exists(m_runtime.filePath(Socket));
        },
        20000);
    // Its pictures are read off the X screen, which needs the output's place first.
    if (!shown)
        return std::nullopt;
    m_outputOrigin = output->topLeft();
    // The window is black until the first frame, which may come after two pictures alike: the empty
    // desktop is the first drawn one, without the pointer's cursor on it.
    desktop::movePointer(QPoint(0, 0));
    const bool drawn = QTest::qWaitFor([&] { return !isOneColour(screenshot(), qRgb(0, 0, 0)); }, 20000);
    if (!drawn)
        m_drewNothing = true;
    else if (waitUntilStill())
        m_emptyDesktop = screenshot();
    m_outputOrigin = {};
    if (m_emptyDesktop.isNull())
        return std::nullopt;
    return output->topLeft();
}

bool WaylandCompositor::startHeadlessMutter()
{
    startService(m_pipewire, u"pipewire"_s);
    if (!QTest::qWaitFor([&] { return QFile::exists(m_runtime.filePath(u"pipewire-0"_s)); }, 10000))
        return false;
    startService(m_sessionManager, u"wireplumber"_s);
    // A monitor of the output's size, and no X server of its own for older programs.
    launch(u"mutter"_s, {u"--headless"_s, u"--virtual-monitor"_s, u"%1x%2"_s.arg(m_size.width()).arg(m_size.height()),
                         u"--wayland"_s, u"--no-x11"_s, u"--wayland-display="_s + Socket});
    if (!QTest::qWaitFor([&] { return QFile::exists(m_runtime.filePath(Socket)); }, 20000))
        return false;
    m_remote.setStandardErrorFile(m_runtime.filePath(u"remote.log"_s));
    startTool(m_remote, QStringLiteral(QUELVARO_SYSTEM_PYTHON3), {QStringLiteral(QUELVARO_MUTTER_REMOTE)});
    // It connects within 40 s (20 for mutter's interfaces, 20 for the stream's first picture).
    const QByteArray greeting = nextLine(m_remote, 45000);
    if (!greeting.startsWith("ready")) {
        m_remoteError = QString::fromUtf8(greeting).trimmed();
        return false;
    }
    if (!waitUntilStill())
        return false;
    m_emptyDesktop = screenshot();
    // As nested, its seat passes no pointer motion on to clients before it has seen a button: a click
    // on the empty desktop, where nothing takes it, sets the motion going.
    click(QPoint(m_size.width() / 2, m_size.height() / 2));
    return true;
}

void WaylandCompositor::startService(QProcess &service, const QString &program)
{
    service.setProcessEnvironment(m_compositor.processEnvironment());
    service.setStandardOutputFile(QProcess::nullDevice());
    service.setStandardErrorFile(m_runtime.filePath(program + u".log"_s));
    startTool(service, program, {});
}

QString WaylandCompositor::askRemote(const QString &request) const
{
    m_remote.write(request.toUtf8() + '\n');
    const QByteArray answer = nextLine(m_remote, 10000);
    if (!answer.startsWith("ok"))
        qFatal("mutter's remote desktop did not do \"%s\": %s", qPrintable(request), answer.constData());
    return QString::fromUtf8(answer).trimmed();
}

void WaylandCompositor::movePointer(const QPoint &outputPoint) const
{
    if (m_headless)
        askRemote(u"move %1 %2"_s.arg(outputPoint.x()).arg(outputPoint.y()));
    else
        desktop::movePointer(m_outputOrigin + outputPoint * m_scale);
}

void WaylandCompositor::click(const QPoint &outputPoint, int button) const
{
    if (!m_headless) {
        desktop::click(m_outputOrigin + outputPoint * m_scale, button);
        return;
    }
    // As xdotool's click does: the pointer comes to rest before the button goes down.
    constexpr int LeftButton = 0x110;  // BTN_LEFT
    constexpr int RightButton = 0x111; // BTN_RIGHT
    const int code = button == 3 ? RightButton : LeftButton;
    movePointer(outputPoint);
    pause(150ms);
    askRemote(u"button %1 1"_s.arg(code));
    askRemote(u"button %1 0"_s.arg(code));
}

void WaylandCompositor::key(const QString &keys) const
{
    if (!m_headless) {
        desktop::key(keys);
        return;
    }
    for (const QString &chord : keys.split(u' ', Qt::SkipEmptyParts)) {
        askRemote(u"key %1 1"_s.arg(chord));
        pause(30ms);
        askRemote(u"key %1 0"_s.arg(chord));
        pause(30ms);
    }
}

bool WaylandCompositor::offersNestedMode()
{
    return ask(u"mutter"_s, {u"--help"_s}).value_or(QString()).contains(u"--nested"_s);
}

void WaylandCompositor::launch(const QString &program, const QStringList &arguments)
{
    startTool(m_compositor, program, arguments);
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    qputenv("WAYLAND_DISPLAY", Socket.toLocal8Bit());
}

std::optional<QRect> WaylandCompositor::outputWindow(const QString &name) const
{
    const QString info = ask(u"xwininfo"_s, {u"-name"_s, name}).value_or(QString());
    if (!info.contains(u"IsViewable"_s))
        return std::nullopt;
    // (An output at the screen's very corner would read as none: openbox always frames it.)
    return QRect(numberAfterLabel(info, u"Absolute upper-left X:"_s),
                 numberAfterLabel(info, u"Absolute upper-left Y:"_s), numberAfterLabel(info, u"Width:"_s),
                 numberAfterLabel(info, u"Height:"_s));
}

bool WaylandCompositor::waitUntilStill()
{
    QImage last;
    return QTest::qWaitFor(
        [&] {
            const QImage shot = screenshot();
            const bool still = !last.isNull() && shot == last;
            last = shot;
            return still;
        },
        20000);
}

WaylandCompositor::~WaylandCompositor()
{
    if (m_remote.state() != QProcess::NotRunning) {
        m_remote.closeWriteChannel();
        stop(m_remote);
    }
    stop(m_compositor);
    stop(m_sessionManager);
    stop(m_pipewire);
    restoreEnvironment("WAYLAND_DISPLAY", m_previousDisplay);
    restoreEnvironment("XDG_RUNTIME_DIR", m_previousRuntime);
}

QImage WaylandCompositor::screenshot() const
{
    if (m_headless) {
        const QString path = m_runtime.filePath(u"shot.bgra"_s);
        const QStringList answer = askRemote(u"shot "_s + path).split(u' ');
        const QSize size(answer.value(1).toInt(), answer.value(2).toInt());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("mutter's remote desktop wrote no picture");
        const QByteArray rows = file.readAll();
        if (size.isEmpty() || rows.size() != qsizetype(size.width()) * size.height() * 4)
            qFatal("mutter's remote desktop wrote a picture of another size than it said");
        // (QImage does not own the rows it is made on; the copy does.)
        return QImage(reinterpret_cast<const uchar *>(rows.constData()), size.width(), size.height(),
                      QImage::Format_ARGB32)
            .convertToFormat(QImage::Format_RGB32);
    }
    // mutter draws into its X window, which the X server's picture shows as it is.
    if (m_kind == Kind::Mutter)
        return desktop::screenshot().copy(QRect(m_outputOrigin, m_size));
    // The screenshooter writes its picture into the current folder, under a name of its own.
    const QDir here = QDir::current();
    const QStringList before = here.entryList({u"wayland-screenshot-*.png"_s});
    tool(u"weston-screenshooter"_s, {});
    const QStringList after = here.entryList({u"wayland-screenshot-*.png"_s});
    for (const QString &file : after) {
        if (before.contains(file))
            continue;
        QImage shot(here.filePath(file));
        QFile::remove(here.filePath(file));
        return shot;
    }
    qFatal("The desktop tool weston-screenshooter wrote no picture");
}

QRect WaylandCompositor::windowGeometry(const QString &title) const
{
    // mutter tells no client but its own shell where windows stand: there the window is found in the
    // picture, as what differs from the empty desktop. The tests show one window at a time.
    if (m_kind == Kind::Mutter)
        return changedArea(screenshot(), m_emptyDesktop);
    return viewGeometry(u"top-level window '"_s + title + u"'"_s);
}

QImage WaylandCompositor::desktopWithoutWindow(const QString &title) const
{
    if (!QTest::qWaitFor([&] { return windowGeometry(title).isEmpty(); }, 10000))
        return {};
    return screenshot();
}

QRect WaylandCompositor::waitForWindow(const QString &title, const QImage &desktop, QImage *shot) const
{
    // Settled: the same place over fresh pictures for longer than the compositor's opening animation
    // (a quarter of a second in mutter) takes, or a first placement takes to be made again.
    constexpr qint64 SettledMs = 600;
    QRect window;
    QElapsedTimer unchanged;
    const bool shown = QTest::qWaitFor(
        [&] {
            const QRect last = window;
            window = windowGeometry(title);
            if (window.isEmpty() || window != last) {
                unchanged.start();
                return false;
            }
            *shot = screenshot();
            const QPoint caption = (window.topLeft() + QPoint(window.width() / 2, 10)) * m_scale;
            return unchanged.elapsed() >= SettledMs && shot->pixel(caption) != desktop.pixel(caption);
        },
        30000);
    if (!shown) {
        // What the compositor showed instead, for the failure's message.
        *shot = screenshot();
        return {};
    }
    return window;
}

QRect WaylandCompositor::viewGeometry(const QString &description) const
{
    // "View 0 (role xdg_toplevel, ..., top-level window 'TITLE' of APP-ID, ...):" and below it
    // "position: (x1, y1) -> (x2, y2)".
    const QString graph = ask(u"weston-debug"_s, {u"scene-graph"_s}).value_or(QString());
    const qsizetype view = graph.indexOf(description);
    if (view < 0)
        return {};
    static const QRegularExpression position(uR"re(position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))re"_s);
    const QRegularExpressionMatch match = position.match(graph, view);
    if (!match.hasMatch())
        return {};
    const QPoint topLeft(match.captured(1).toInt(), match.captured(2).toInt());
    const QPoint end(match.captured(3).toInt(), match.captured(4).toInt());
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

QString WaylandCompositor::log() const
{
    QString log = m_failure.isEmpty() ? QString() : u"not usable: "_s + m_failure;
    for (const QString &name : {u"compositor"_s, u"pipewire"_s, u"wireplumber"_s, u"remote"_s}) {
        QFile file(m_runtime.filePath(name + u".log"_s));
        if (file.open(QIODevice::ReadOnly) && file.size() > 0)
            log += (log.isEmpty() ? QString() : u"\n"_s) + QString::fromUtf8(file.readAll());
    }
    if (!m_remoteError.isEmpty())
        log += u"\nmutter's remote desktop: "_s + m_remoteError;
    return log;
}

} // namespace desktop
