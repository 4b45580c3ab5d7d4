#include "program.h"

#include "designvalues.h"
#include "harness_p.h"
#include "tools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace desktop {

using namespace detail;

QString programPath()
{
    return QString::fromUtf8(QUELVARO_PROGRAM);
}

int visibleWindows(const Program &program)
{
    return int(ask(u"xdotool"_s, {u"search"_s, u"--all"_s, u"--onlyvisible"_s, u"--pid"_s,
                                  QString::number(program.pid()), u"--name"_s, u""_s})
                   .value_or(QString())
                   .split(u'\n', Qt::SkipEmptyParts)
                   .size());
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
    // The web engine refuses to run as root with its sandbox; the tests may run as root.
    environment.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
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
    m_errors.open();
    m_process.setStandardErrorFile(m_errors.fileName());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(executable.isEmpty() ? programPath() : executable, {});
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
    lines.removeAll(u"Sandboxing disabled by user."_s);
    return lines;
}

} // namespace desktop
