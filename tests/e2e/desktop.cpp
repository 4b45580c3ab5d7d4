/*
 * Drives a program on an X screen by running command-line tools and, for its controls, by calls on
 * the accessibility bus. A VirtualDisplay puts its number into DISPLAY, and tools and programs
 * started afterwards inherit it, so it has to exist before them. Tool calls go through one runner:
 * a broken tool aborts the test run, while a failing exit code is fatal or a plain "nothing",
 * depending on the wrapper. Searches for windows, controls and colours poll until a deadline and
 * then give back an empty or explanatory value. Control objects hold only a connection name and an
 * object address, so they work only while the AccessibleControls that opened the connection lives.
 */
#include "desktop.h"

#include "colourpages.h"
#include "designvalues.h"
#include "harness_p.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <deque>
#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace desktop {

namespace detail {

// Reads the whole number that follows a label, skipping white space: "Width: 800" with the label
// "Width:" gives 800, and a minus sign is kept. A label that is absent gives 0, which a caller
// cannot tell from a real 0.
int intAfter(const QString &text, const QString &label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) + uR"(\s*(-?\d+))"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Blocks the thread without running an event loop. The duration must not be negative, since it is
// cast to an unsigned number.
void pause(std::chrono::milliseconds duration)
{
    QThread::msleep(static_cast<unsigned long>(duration.count()));
}

// Asks the process to end and forces it after 5 s, so a process that ignores the request holds up
// the caller for about 6 s at most.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

// qgetenv() gives an empty array both for an unset variable and for one set to nothing, so either
// ends up unset here.
void restoreEnvironment(const char *name, const QByteArray &previous)
{
    if (previous.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, previous);
}

// The order of the conditions matters: the folder has to exist before the file can be opened. An
// existing file is replaced, and a short write counts as failure.
bool writeSettings(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
           && file.write(contents) == contents.size();
}

} // namespace detail

using namespace detail;

namespace {

// What a tool gave back once it ended normally; the output stays as raw bytes because it may be an
// image.
struct Answer
{
    int exitCode = 0;
    QByteArray output;
    QString errors;
};

// Returns only for a tool that started, ended within 20 s and did not crash. A non-zero exit code
// is no error at this level: toolOutput() makes it fatal, ask() turns it into nothing.
Answer run(const QString &program, const QStringList &arguments)
{
    const QString command = (QStringList{program} + arguments).join(u' ');
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        qFatal("The desktop tool %s cannot start (%s): %s", qPrintable(program), qPrintable(process.errorString()),
               qPrintable(command));
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(1000);
        qFatal("The desktop tool %s did not answer in 20 s: %s", qPrintable(program), qPrintable(command));
    }
    // Checked before the exit code is used, because that code means something only after a normal
    // exit.
    if (process.exitStatus() != QProcess::NormalExit)
        qFatal("The desktop tool %s crashed: %s", qPrintable(program), qPrintable(command));
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

// Keeps the bytes undecoded for screenshot(), which reads a PNG from them; tool() decodes them as
// UTF-8.
QByteArray toolOutput(const QString &program, const QStringList &arguments)
{
    const Answer answer = run(program, arguments);
    if (answer.exitCode != 0)
        qFatal("The desktop tool %s failed with exit code %d: %s\n%s", qPrintable(program), answer.exitCode,
               qPrintable((QStringList{program} + arguments).join(u' ')), qPrintable(answer.errors));
    return answer.output;
}

} // namespace

QString tool(const QString &program, const QStringList &arguments)
{
    return QString::fromUtf8(toolOutput(program, arguments));
}

// Success without output gives an empty string, not nothing, so callers can tell the two apart.
std::optional<QString> ask(const QString &program, const QStringList &arguments)
{
    const Answer answer = run(program, arguments);
    if (answer.exitCode != 0)
        return std::nullopt;
    return QString::fromUtf8(answer.output);
}

// DISPLAY is saved before anything changes it. The name is stored only as the last step, so each
// early return leaves isValid() false. The server runs with -noreset because the tools connect and
// leave again, and a server may otherwise reset itself when its last client goes.
VirtualDisplay::VirtualDisplay(const QSize &size)
    : m_previousDisplay(qgetenv("DISPLAY"))
{
    // The server picks a free display number itself and says which.
    m_server.start(u"Xvfb"_s,
                   {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"%1x%2x24"_s.arg(size.width()).arg(size.height()),
                    u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    if (!m_server.waitForStarted(10000))
        qFatal("The desktop tool Xvfb cannot start: %s", qPrintable(m_server.errorString()));
    QElapsedTimer clock;
    clock.start();
    // Waits for a whole line, as a partial read could cut the number short: "10" might arrive as
    // "1". The loop also ends when the server exits or 10 s pass, and the number is then empty.
    while (!m_server.canReadLine() && clock.elapsed() < 10000 && m_server.state() == QProcess::Running)
        m_server.waitForReadyRead(100);
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    if (number.isEmpty())
        return;
    // A server that prints 99 becomes ":99".
    const QString display = u':' + number;
    // Changes this process's own environment, which child processes copy when they start. It
    // therefore has to come before the window manager, the xprop question below and any program
    // under test.
    qputenv("DISPLAY", display.toLatin1());

    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.start(u"openbox"_s, {u"--sm-disable"_s});
    if (!m_windowManager.waitForStarted(10000))
        qFatal("The desktop tool openbox cannot start: %s", qPrintable(m_windowManager.errorString()));
    // Ready once it owns the screen's manager selection.
    const bool managed = QTest::qWaitFor(
        [] {
            // The words "window id" are in the answer only once the property is set. A failing
            // xprop counts as "not yet" and is asked again.
            return ask(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s})
                .value_or(QString())
                .contains(u"window id");
        },
        10000);
    if (managed)
        m_name = display;
}

VirtualDisplay::~VirtualDisplay()
{
    // The window manager is a client of the server, so it goes first; stopping the server first
    // would cut its connection.
    stop(m_windowManager);
    stop(m_server);
    restoreEnvironment("DISPLAY", m_previousDisplay);
}

QString name(const Window &window)
{
    return tool(u"xdotool"_s, {u"getwindowname"_s, window.id}).trimmed();
}

// Position and size come from the text xwininfo prints, in screen coordinates. It asks through
// tool(), so a window that no longer exists ends the test run.
QRect clientGeometry(const Window &window)
{
    const QString info = tool(u"xwininfo"_s, {u"-id"_s, window.id});
    return {intAfter(info, u"Absolute upper-left X:"_s), intAfter(info, u"Absolute upper-left Y:"_s),
            intAfter(info, u"Width:"_s), intAfter(info, u"Height:"_s)};
}

QMargins frameExtents(const Window &window)
{
    const QString property = tool(u"xprop"_s, {u"-id"_s, window.id, u"_NET_FRAME_EXTENTS"_s});
    const QRegularExpressionMatch match =
        QRegularExpression(uR"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))"_s).match(property);
    if (!match.hasMatch())
        return {};
    // The property lists left, right, top, bottom, while QMargins takes left, top, right, bottom,
    // hence the order 1, 3, 2, 4. "= 1, 2, 20, 5" becomes left 1, top 20, right 2, bottom 5.
    return {match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(), match.captured(4).toInt()};
}

QRect clientArea(const Window &window)
{
    // A window without the manager's frame has the skin's: a 28-pixel caption and 4-pixel borders.
    const QRect geometry = clientGeometry(window);
    // An 800x600 window at (0, 0) without a manager's frame gives a client area at (4, 28) of
    // 792x568. Extents that are all zero count as no frame, just like a missing property.
    return frameExtents(window).isNull() ? geometry.adjusted(4, 28, -4, -4) : geometry;
}

// For a window without the manager's frame the margins are zero, and this equals clientGeometry().
QRect frameGeometry(const Window &window)
{
    return clientGeometry(window).marginsAdded(frameExtents(window));
}

QSize screenSize()
{
    const QString geometry = tool(u"xdotool"_s, {u"getdisplaygeometry"_s}).trimmed();
    const QStringList parts = geometry.split(u' ');
    // "1280 800" gives 1280x800; an answer of any other shape gives an invalid size.
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

void activate(const Window &window)
{
    // Waits until the window is active. key() and type() name no window, so their input goes
    // wherever the focus is, and this call has to come before them.
    tool(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, window.id});
    pause(100ms);
}

// Spaces separate key presses: "Down Down Return" is sent as three keys, 30 ms apart. A chord such
// as "ctrl+c" has to be written without spaces.
void key(const QString &keys)
{
    tool(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"30"_s} + keys.split(u' ', Qt::SkipEmptyParts));
}

// The text goes as a single argument, so spaces in it are typed, unlike in key().
void type(const QString &text)
{
    tool(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"60"_s, text});
}

void mapCharacters(const QString &characters)
{
    // The map is read once, before any change. A character given twice therefore takes two free
    // keys.
    const QStringList lines = tool(u"xmodmap"_s, {u"-pke"_s}).split(u'\n');
    QList<int> free;
    for (const QString &line : lines) {
        const QStringList parts = line.simplified().split(u' ');
        // A keycode with no symbols prints as "keycode 93 =", which is exactly three parts after
        // simplifying; a key in use has more.
        if (parts.size() == 3 && parts[0] == u"keycode" && parts[2] == u"=")
            free.append(parts[1].toInt());
    }
    // Works on whole code points, so a character outside the basic plane is one item and not two
    // surrogates.
    for (const char32_t character : characters.toUcs4()) {
        // With no unused key left, the remaining characters silently stay unmapped.
        if (free.isEmpty())
            return;
        // Builds the X name for a Unicode character, with at least four hexadecimal digits: 药
        // (U+836F) becomes "U836F".
        const QString keysym = u"U%1"_s.arg(uint(character), 4, 16, QChar(u'0')).toUpper();
        if (lines.join(u'\n').contains(u' ' + keysym))
            continue;
        // Taking the keycode out of the list keeps two characters from sharing one key.
        tool(u"xmodmap"_s, {u"-e"_s, u"keycode %1 = %2"_s.arg(free.takeLast()).arg(keysym)});
    }
}

void movePointer(const QPoint &screenPoint)
{
    // Not --sync: that waits until the pointer moves, for ever when it is there already.
    tool(u"xdotool"_s, {u"mousemove"_s, QString::number(screenPoint.x()), QString::number(screenPoint.y())});
}

// The step of 23 is a button's 21 pixels plus the gap of 2, and 10 leads to a button's middle. For
// a window at (0, 0) that is 800 wide, right() is 799, so close is at (784, 14), maximize at (761,
// 14) and minimize at (738, 14).
QPoint captionButton(const QRect &window, int index)
{
    return {window.right() - 5 - index * 23 - 10, window.top() + 4 + 10};
}

QPoint captionIcon(const QRect &window)
{
    return window.topLeft() + QPoint(14, 14);
}

// The click lands wherever the pointer is, so the move comes first. movePointer() does not wait
// for the pointer to arrive; the pause leaves time for that.
void click(const QPoint &screenPoint, int button)
{
    movePointer(screenPoint);
    pause(150ms);
    tool(u"xdotool"_s, {u"click"_s, QString::number(button)});
}

// Captures the root window, so a pixel's position in the image is its position on the screen.
// Checks on page colours rely on this.
QImage screenshot()
{
    return QImage::fromData(toolOutput(u"import"_s, {u"-window"_s, u"root"_s, u"png:-"_s}), "PNG");
}

// The folder is made under the current directory, and an image saved earlier under the same name
// is replaced.
QString keepScreenshot(const QImage &image, const QString &name)
{
    const QString folder = QDir::current().absoluteFilePath(u"screenshots"_s);
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + u".png";
    image.save(path);
    return path;
}

int visibleWindows(const Program &program)
{
    // A search without a match ends with a failing exit code, which ask() turns into nothing and
    // this counts as 0. With --all a window has to meet both the process and the name condition.
    return int(ask(u"xdotool"_s, {u"search"_s, u"--all"_s, u"--onlyvisible"_s, u"--pid"_s,
                                  QString::number(program.pid()), u"--name"_s, u""_s})
                   .value_or(QString())
                   .split(u'\n', Qt::SkipEmptyParts)
                   .size());
}

// Program::start() removes this variable first and applies the given entries afterwards, so the
// entry added here takes effect.
QStringList withAccessibility(QStringList environment)
{
    environment.append(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"_s);
    return environment;
}

namespace {

// Serves both as the interface for method calls and as the interface name that property() passes
// along.
const QString AccessibleInterface = u"org.a11y.atspi.Accessible"_s;
// What the bus gives for "no object".
const QString NullPath = u"/org/a11y/atspi/null"_s;
// Limits each single call, not a whole search: a program that hangs can make find() run past its
// own timeout.
constexpr int CallTimeoutMs = 5000;

// The words are used only in the messages of find(); matching compares the numbers of the roles.
QString roleName(Role role)
{
    switch (role) {
    case Role::Label:
        return u"label"_s;
    case Role::List:
        return u"list"_s;
    case Role::PageTab:
        return u"page tab"_s;
    case Role::PushButton:
        return u"push button"_s;
    case Role::DocumentWeb:
        return u"page document"_s;
    }
    return u"role %1"_s.arg(uint(role));
}

// One call to an object on the accessibility bus; its answer's first argument, nothing when it failed
// (an object can go between a question and the next).
std::optional<QVariant> call(const QString &bus, const QString &service, const QString &path, const QString &interface,
                             const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // Looks the connection up by the name AccessibleControls registered. After that object is gone
    // the name leads to no open connection and the call fails.
    const QDBusMessage reply = QDBusConnection(bus).call(message, QDBus::Block, CallTimeoutMs);
    // An answer without arguments is treated like an error, because callers need a first value to
    // read.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst();
}

std::optional<QVariant> property(const QString &bus, const QString &service, const QString &path, const QString &name)
{
    const std::optional<QVariant> answer =
        call(bus, service, path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {AccessibleInterface, name});
    if (!answer)
        return std::nullopt;
    // Properties.Get wraps its result in a variant, so the value has to be taken out of a second
    // layer.
    return answer->value<QDBusVariant>().variant();
}

// A reference to an object, (bus name, object path), as the bus marshals it.
std::pair<QString, QString> reference(const QDBusArgument &argument)
{
    QString service;
    QDBusObjectPath path;
    // Reading moves a position inside the argument. references() depends on this: each call here
    // consumes exactly one entry of its array.
    argument.beginStructure();
    argument >> service >> path;
    argument.endStructure();
    return {service, path.path()};
}

QList<std::pair<QString, QString>> references(const QVariant &answer)
{
    QList<std::pair<QString, QString>> found;
    // The const matters: it selects the overloads of beginArray() and endArray() that read, where
    // a non-const argument would select those that write.
    const QDBusArgument argument = answer.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd())
        found.append(reference(argument));
    argument.endArray();
    return found;
}

} // namespace

// An empty path makes the control test as false, and why() then holds the reason.
Control Control::missing(QByteArray why)
{
    Control control;
    control.m_why = std::move(why);
    return control;
}

// A failed call gives an empty name, the same as a control that has none.
QString Control::name() const
{
    return property(m_bus, m_service, m_path, u"Name"_s).value_or(QVariant()).toString();
}

Control Control::child(int index) const
{
    // Carries the earlier reason along, so in a chain of lookups the last result still tells what
    // went missing first.
    if (!*this)
        return missing(u"no child %1 of nothing: "_s.arg(index).toUtf8() + m_why);
    // The index travels as a signed 32-bit number, the type this bus method takes.
    const std::optional<QVariant> answer =
        call(m_bus, m_service, m_path, AccessibleInterface, u"GetChildAtIndex"_s, {QVariant::fromValue(index)});
    const auto [service, path] = answer ? reference(answer->value<QDBusArgument>()) : std::pair<QString, QString>();
    // A failed call, an empty path and the bus's null object all count as "no such child".
    if (path.isEmpty() || path == NullPath)
        return missing(u"no child %1 of “%2” on the accessibility bus"_s.arg(index).arg(name()).toUtf8());
    return {m_bus, service, path};
}

Control Control::parent() const
{
    if (!*this)
        return missing("no parent of nothing: " + m_why);
    const std::optional<QVariant> answer = property(m_bus, m_service, m_path, u"Parent"_s);
    const auto [service, path] = answer ? reference(answer->value<QDBusArgument>()) : std::pair<QString, QString>();
    if (path.isEmpty() || path == NullPath)
        return missing(u"no parent of “%1” on the accessibility bus"_s.arg(name()).toUtf8());
    return {m_bus, service, path};
}

QRect Control::extents() const
{
    return extentsIn(CoordinatesOnScreen);
}

QRect Control::extentsInWindow() const
{
    return extentsIn(CoordinatesInWindow);
}

// Gives an empty rectangle for a missing control as well as for a failed call; click() tests for
// just that. The coordinate kind has to stay unsigned, because D-Bus takes the argument's type
// from the C++ type.
QRect Control::extentsIn(uint coordinates) const
{
    if (!*this)
        return {};
    const std::optional<QVariant> answer = call(m_bus, m_service, m_path, u"org.a11y.atspi.Component"_s,
                                                u"GetExtents"_s, {QVariant::fromValue(coordinates)});
    if (!answer)
        return {};
    int x = 0, y = 0, width = 0, height = 0;
    const QDBusArgument argument = answer->value<QDBusArgument>();
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return {x, y, width, height};
}

AccessibleControls::AccessibleControls(const Program &program)
    : m_program(program)
{
    // Qt keeps connections by name for the whole process, so the counter gives each object a
    // connection of its own.
    static int connections = 0;
    QDBusConnection session = QDBusConnection::sessionBus();
    // Failures in this constructor do not end the test. They leave m_bus empty and a reason in
    // m_busError, which find() reports.
    if (!session.isConnected()) {
        m_busError = "no session bus (the tests that read controls run in one of their own: dbus-run-session)";
        return;
    }
    // Asking for the address starts the bus.
    const QDBusMessage reply = session.call(
        QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s),
        QDBus::Block, 20000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        m_busError = "no accessibility bus in the session (at-spi2-core): " + reply.errorMessage().toUtf8();
        return;
    }
    const QString name = u"accessibility-%1"_s.arg(++connections);
    const QDBusConnection bus = QDBusConnection::connectToBus(reply.arguments().constFirst().toString(), name);
    if (!bus.isConnected()) {
        m_busError = "the accessibility bus does not answer: " + bus.lastError().message().toUtf8();
        // Qt keeps the name registered even when connecting failed, so it is released here; the
        // destructor would not do it, as m_bus is still empty.
        QDBusConnection::disconnectFromBus(name);
        return;
    }
    // Set only after everything worked, so a non-empty name means a usable connection.
    m_bus = name;
}

AccessibleControls::~AccessibleControls()
{
    if (!m_bus.isEmpty())
        QDBusConnection::disconnectFromBus(m_bus);
}

Control AccessibleControls::application()
{
    // As a screen reader finds it: among the applications the registry knows, by its process.
    const std::optional<QVariant> answer =
        call(m_bus, u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/accessible/root"_s, AccessibleInterface,
             u"GetChildren"_s);
    // An empty control is no final answer here: the program may not have registered yet, and
    // find() asks again.
    if (!answer)
        return {};
    // This is the daemon of the accessibility bus, not of the session bus. The service names in
    // the list belong to that bus, so only its daemon can tell which process owns them.
    QDBusConnectionInterface *daemon = QDBusConnection(m_bus).interface();
    for (const auto &[service, path] : references(*answer)) {
        if (daemon->servicePid(service).value() == m_program.pid())
            return {m_bus, service, path};
    }
    return {};
}

Control AccessibleControls::find(Role role, const QString &name, std::chrono::milliseconds timeout)
{
    const QString wanted = name.isEmpty() ? roleName(role) : u"%1 “%2”"_s.arg(roleName(role), name);
    // Without a bus no amount of waiting helps, so this returns at once with the reason from the
    // constructor.
    if (m_bus.isEmpty())
        return Control::missing(u"no %1: "_s.arg(wanted).toUtf8() + m_busError);
    QElapsedTimer clock;
    clock.start();
    bool applicationFound = false;
    do {
        const Control root = application();
        // Stays true once the program was seen, so the final message can tell a missing control
        // from a program that never appeared.
        applicationFound = applicationFound || root;
        // Breadth first: the window's own controls before the rows of its list and the page's content.
        std::deque<std::pair<QString, QString>> queue;
        if (root)
            queue.emplace_back(root.m_service, root.m_path);
        // Each round walks the tree afresh, since it may have changed. The limit of 20000 objects
        // ends the walk even if the tree is huge or refers back to itself.
        for (int visited = 0; !queue.empty() && visited < 20000; ++visited) {
            const auto [service, path] = queue.front();
            queue.pop_front();
            const std::optional<QVariant> objectRole = call(m_bus, service, path, AccessibleInterface, u"GetRole"_s);
            // The object went away after its parent listed it; the rest of the queue is still
            // worth visiting.
            if (!objectRole)
                continue;
            if (objectRole->toUInt() == uint(role)) {
                const Control control(m_bus, service, path);
                // The name costs another call over the bus, so it is asked for only when the role
                // fits and a name is wanted.
                if (name.isEmpty() || control.name() == name)
                    return control;
            }
            if (const std::optional<QVariant> answer =
                    call(m_bus, service, path, AccessibleInterface, u"GetChildren"_s)) {
                const QList<std::pair<QString, QString>> children = references(*answer);
                // Adding children at the back is what makes the search go level by level.
                queue.insert(queue.end(), children.cbegin(), children.cend());
            }
        }
        // The time is checked only after a full walk and this pause. A timeout of 0 therefore
        // still searches once, and a long walk can end later than the timeout.
        pause(100ms);
    } while (clock.elapsed() < timeout.count());
    return Control::missing(u"no %1 on the accessibility bus after %2 ms%3"_s.arg(wanted)
                                .arg(timeout.count())
                                .arg(applicationFound ? u""_s : u": the program never came onto it"_s)
                                .toUtf8());
}

Control AccessibleControls::pageView(std::chrono::milliseconds timeout)
{
    // The document itself has no place of its own on the bus.
    const Control document = find(Role::DocumentWeb, {}, timeout);
    // When the document is not found it is returned itself, so the caller gets its reason instead
    // of one about a missing parent.
    return document ? document.parent() : document;
}

bool click(const Control &control, int button)
{
    const QRect place = control.extents();
    if (place.isEmpty()) {
        qWarning("Not clicked: %s", control ? "the control is not on the screen" : control.why());
        return false;
    }
    click(place.center(), button);
    return true;
}

int shownColourPage(const QRect &pageView, int expected, std::chrono::milliseconds timeout)
{
    const QPoint inView = pageView.center();
    int shown = 0;
    [[maybe_unused]] const bool reached = QTest::qWaitFor(
        [&] {
            const QColor colour = screenshot().pixelColor(inView);
            // Written on each poll, so the result is the page last seen and not just success or
            // failure: waiting for page 3 while page 2 stays up returns 2 at the timeout.
            shown = colourpages::pageOf({colour.red(), colour.green(), colour.blue()}).value_or(0);
            return shown == expected;
        },
        int(timeout.count()));
    return shown;
}

bool waitForPageHeading(const QRect &pageView, std::chrono::milliseconds timeout)
{
    return QTest::qWaitFor(
        [&] {
            const QImage shot = screenshot();
            // Looks at x from 10 to 299 and y from 10 to 59, measured from the view's top left
            // corner. One pixel of exactly the heading's colour is enough.
            for (int x = 10; x < 300; ++x) {
                for (int y = 10; y < 60; ++y) {
                    if (shot.pixelColor(pageView.topLeft() + QPoint(x, y)) == QColor(176, 0, 0))
                        return true;
                }
            }
            return false;
        },
        int(timeout.count()));
}

// QVERIFY only returns from this function, so the caller has to check for failure itself. The
// result is filled step by step and may be incomplete then. The program needs the environment from
// withAccessibility(), or its controls cannot be found.
void startAndFindControls(Program &program, AccessibleControls &controls, const QString &executable, MainWindow *found)
{
    QVERIFY(program.start(executable));
    found->window = program.waitForWindow();
    QVERIFY2(!found->window.isNull(), qPrintable(program.errorOutput()));
    activate(found->window);
    found->titles = controls.find(Role::List, u"药酒方"_s);
    QVERIFY2(found->titles, found->titles.why());
    const Control pageView = controls.pageView();
    QVERIFY2(pageView, pageView.why());
    // The place is taken once, so it no longer holds after the window is moved or resized.
    found->pageView = pageView.extents();
}

void showBuiltPage(AccessibleControls &controls, int row)
{
    const Control titles = controls.find(Role::List, u"药酒方"_s);
    QVERIFY2(titles, titles.why());
    // Looked up again on each call, so the place is right even if the window moved since the
    // start.
    const Control pageView = controls.pageView();
    QVERIFY2(pageView, pageView.why());
    // A row that does not exist gives a missing control; click() then returns false and the test
    // fails here.
    QVERIFY(click(titles.child(row)));
    // The page's heading is in the highlight colour.
    QVERIFY(waitForPageHeading(pageView.extents()));
}

QString programPath()
{
    return QString::fromUtf8(QUELVARO_PROGRAM);
}

ProgramCopy::ProgramCopy(const QString &folderName, Engine engine)
{
    const QString folder = m_root.filePath(folderName);
    // One call creates both the program's folder and the page folder inside it. Each early return
    // leaves the copy invalid, because the executable's path is stored last.
    if (!m_root.isValid() || !QDir().mkpath(folder + u"/txt"))
        return;
    const QString executable = folder + u"/quelvaro";
    const QString module = QString::fromUtf8(QUELVARO_ENGINE_MODULE);
    const QString besideProgram = folder + u'/' + QFileInfo(module).fileName();
    if (engine == Engine::Beside && !QFile::copy(module, besideProgram))
        return;
    // For Engine::Missing neither branch applies, and no module is put beside the program.
    if (engine == Engine::Broken) {
        QFile broken(besideProgram);
        if (!broken.open(QIODevice::WriteOnly)
            || broken.write("\x7f"
                            "ELF, but only the first bytes of one")
                   < 0)
            return;
    }
    // QFile::copy() also takes over the permissions, so the copy can be executed. The files lie in
    // a temporary folder that is removed together with this object.
    if (QFile::copy(programPath(), executable))
        m_executable = executable;
}

// Derived from the executable's path, so it is meaningful only for a valid copy.
QString ProgramCopy::pagesFolder() const
{
    return QFileInfo(m_executable).dir().filePath(u"txt"_s);
}

QColor ProgramCopy::colourOf(int pageNumber)
{
    const colourpages::Rgb c = colourpages::colourOf(pageNumber);
    return {c.red, c.green, c.blue};
}

void ProgramCopy::writeColourPages()
{
    colourpages::write(pagesFolder());
}

// The entries are only stored here; start() applies them.
Program::Program(QStringList extraEnvironment)
    : m_environment(std::move(extraEnvironment))
{}

// Ends the program by force, without giving it a chance to save or clean up. A test that cares
// about a normal end has to bring it about before this.
Program::~Program()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool Program::start(const QString &executable)
{
    // Copied at the moment of starting, so it includes the DISPLAY of a VirtualDisplay made
    // earlier.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The web engine refuses to run as root with its sandbox; the tests may run as root.
    environment.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    // Logging as a user has it, and no accessibility tree unless a test asks for one.
    environment.remove(u"QT_LOGGING_RULES"_s);
    environment.remove(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s);
    // Applied after the defaults above, so a test can override or remove any of them.
    for (const QString &entry : m_environment) {
        // Splits at the first equals sign: "A=b=c" sets A to "b=c", and "A=" sets it to an empty
        // value.
        const qsizetype equals = entry.indexOf(u'=');
        if (equals < 0)
            environment.remove(entry);
        else
            environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    m_process.setProcessEnvironment(environment);
    // To files, so that a talkative program never blocks on a full pipe while a test waits.
    m_errors.open();
    // A QTemporaryFile gets its name only when it is opened, so the open has to come first.
    m_process.setStandardErrorFile(m_errors.fileName());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(executable.isEmpty() ? programPath() : executable, {});
    return m_process.waitForStarted(10000);
}

// Gives a null window when time runs out or as soon as the program has ended. If several windows
// match, only the first one listed is looked at in each round.
Window Program::waitForWindowNamed(const QString &pattern, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeout.count() && m_process.state() == QProcess::Running) {
        const QStringList ids = ask(u"xdotool"_s, {u"search"_s, u"--all"_s, u"--onlyvisible"_s, u"--pid"_s,
                                                   QString::number(pid()), u"--name"_s, pattern})
                                    .value_or(QString())
                                    .split(u'\n', Qt::SkipEmptyParts);
        // Only once the window manager has taken the window in are its place and frame final.
        if (!ids.isEmpty()
            && ask(u"xprop"_s, {u"-id"_s, ids.constFirst(), u"WM_STATE"_s}).value_or(QString()).contains(u"Normal")
            && !clientGeometry({ids.constFirst()}).isEmpty())
            return {ids.constFirst()};
        pause(100ms);
    }
    return {};
}

Window Program::waitForWindow(std::chrono::milliseconds timeout)
{
    // Escaped and anchored at both ends, so the whole title has to be the caption; a window that
    // merely contains it does not match.
    return waitForWindowNamed(u'^' + QRegularExpression::escape(design::Caption.toString()) + u'$', timeout);
}

std::optional<int> Program::waitForExit(std::chrono::milliseconds timeout)
{
    // The state is checked first because waitForFinished() returns false for a process that has
    // already ended, which would look like a timeout.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(int(timeout.count())))
        return std::nullopt;
    return m_process.exitCode();
}

// Needs a running program, as only then does pid() name its process.
void Program::signal(int number)
{
    ::kill(static_cast<pid_t>(pid()), number);
}

// Opens the file separately by name and reads it from the start, so it can be called repeatedly
// and while the program still runs.
QString Program::errorOutput()
{
    QFile file(m_errors.fileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QStringList Program::notices()
{
    QStringList lines = errorOutput().split(u'\n', Qt::SkipEmptyParts);
    // Removes only lines that equal this text exactly; a line with anything added stays in the
    // result.
    lines.removeAll(u"Sandboxing disabled by user."_s);
    return lines;
}

} // namespace desktop
