#include "program.h"

#include "designvalues.h"
#include "harness_p.h"
#include "input.h"
#include "tools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace desktop {

using namespace detail;

namespace {

QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> found;
    for (const QString &child :
         ask(u"pgrep"_s, {u"-P"_s, QString::number(parent)}).value_or(QString()).split(u'\n', Qt::SkipEmptyParts))
        found.append(child.toLongLong());
    return found;
}

} // namespace

QString programPath()
{
    return QString::fromUtf8(QUELVARO_PROGRAM);
}

QList<qint64> engineProcesses(const Program &program)
{
    QList<qint64> found = childrenOf(program.pid());
    for (qsizetype i = 0; i < found.size(); ++i)
        found += childrenOf(found.at(i));
    return found;
}

QList<qint64> pageProcesses(const Program &program)
{
    QList<qint64> pages;
    // Below the zygotes, the program's own children.
    QList<qint64> below;
    for (const qint64 zygote : childrenOf(program.pid()))
        below += childrenOf(zygote);
    while (!below.isEmpty()) {
        const qint64 process = below.takeFirst();
        const QList<qint64> next = childrenOf(process);
        if (next.isEmpty())
            pages.append(process);
        below += next;
    }
    return pages;
}

namespace {

// The ids of the program's visible top-level windows.
QStringList visibleWindowIds(const Program &program)
{
    return ask(u"xdotool"_s, {u"search"_s, u"--all"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(program.pid()),
                              u"--name"_s, u""_s})
        .value_or(QString())
        .split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

Window shownMenu(const Program &program, const Window &main)
{
    for (const QString &id : visibleWindowIds(program)) {
        if (id != main.id && clientGeometry({id}).height() > 40)
            return {id};
    }
    return {};
}

int visibleWindows(const Program &program)
{
    return int(visibleWindowIds(program).size());
}

Program::Program(QStringList extraEnvironment)
    : m_environment(std::move(extraEnvironment))
{}

Program::~Program()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool Program::start(const QString &executable)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The web engine as users run it, with its sandbox.
    environment.remove(u"QTWEBENGINE_DISABLE_SANDBOX"_s);
    // Logging as a user has it, and no accessibility tree unless a test asks for one.
    environment.remove(u"QT_LOGGING_RULES"_s);
    environment.remove(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s);
    for (const QString &entry : m_environment) {
        const qsizetype equals = entry.indexOf(u'=');
        if (equals < 0)
            environment.remove(entry);
        else
            environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    m_process.setProcessEnvironment(environment);
    // To files, so that a talkative program never blocks on a full pipe while a test waits.
    if (!m_errors.open())
        return false;
    m_process.setStandardErrorFile(m_errors.fileName());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    const QString program = executable.isEmpty() ? programPath() : executable;
    if (m_superuser) {
        // Root of a user namespace of its own: root to the program and its engine, and to nothing else.
        m_process.start(u"unshare"_s, {u"--map-root-user"_s, u"--"_s, program});
    } else if (m_userNamespacesDenied) {
        m_process.start(QStringLiteral(QUELVARO_DENY_USER_NAMESPACES), {program});
    } else {
        m_process.start(program, {});
    }
    return m_process.waitForStarted(10000);
}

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

Window Program::startActive(const QString &executable)
{
    if (!start(executable))
        return {};
    const Window window = waitForWindow();
    if (!window.isNull())
        activate(window);
    return window;
}

Window Program::waitForWindow(std::chrono::milliseconds timeout)
{
    return waitForWindowNamed(u'^' + QRegularExpression::escape(design::Caption.toString()) + u'$', timeout);
}

std::optional<int> Program::waitForExit(std::chrono::milliseconds timeout)
{
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(int(timeout.count())))
        return std::nullopt;
    return m_process.exitCode();
}

void Program::signal(int number)
{
    ::kill(static_cast<pid_t>(pid()), number);
}

QString Program::errorOutput()
{
    QFile file(m_errors.fileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QStringList Program::notices()
{
    QStringList lines = errorOutput().split(u'\n', Qt::SkipEmptyParts);
    // From Qt 6.11 the engine looks for the system bus, which every desktop runs; a bare root (as the
    // clean Debian roots the tests also run in) has none, and the engine says so in a line of its own.
    const QString systemBus = u"/run/dbus/system_bus_socket"_s;
    if (!QFile::exists(systemBus)) {
        const QString noBus = u"Failed to connect to the bus: Failed to connect to socket "_s + systemBus;
        lines.removeIf([&](const QString &line) { return line.contains(noBus); });
    }
    return lines;
}

} // namespace desktop
