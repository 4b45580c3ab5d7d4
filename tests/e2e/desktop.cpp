#include "desktop.h"

#include "colourpages.h"
#include "designvalues.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace desktop {
namespace {

int intAfter(const QString &text, const QString &label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) + uR"(\s*(-?\d+))"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

void pause(std::chrono::milliseconds duration)
{
    QThread::msleep(static_cast<unsigned long>(duration.count()));
}

struct Answer
{
    int exitCode = 0;
    QByteArray output;
    QString errors;
};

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
    if (process.exitStatus() != QProcess::NormalExit)
        qFatal("The desktop tool %s crashed: %s", qPrintable(program), qPrintable(command));
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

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

std::optional<QString> ask(const QString &program, const QStringList &arguments)
{
    const Answer answer = run(program, arguments);
    if (answer.exitCode != 0)
        return std::nullopt;
    return QString::fromUtf8(answer.output);
}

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
    while (!m_server.canReadLine() && clock.elapsed() < 10000 && m_server.state() == QProcess::Running)
        m_server.waitForReadyRead(100);
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    if (number.isEmpty())
        return;
    const QString display = u':' + number;
    qputenv("DISPLAY", display.toLatin1());

    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.start(u"openbox"_s, {u"--sm-disable"_s});
    if (!m_windowManager.waitForStarted(10000))
        qFatal("The desktop tool openbox cannot start: %s", qPrintable(m_windowManager.errorString()));
    // Ready once it owns the screen's manager selection.
    const bool managed = QTest::qWaitFor(
        [] {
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
    for (QProcess *process : {&m_windowManager, &m_server}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
    if (m_previousDisplay.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", m_previousDisplay);
}

QString name(const Window &window)
{
    return tool(u"xdotool"_s, {u"getwindowname"_s, window.id}).trimmed();
}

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
    return {match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(), match.captured(4).toInt()};
}

QRect clientArea(const Window &window)
{
    // A window without the manager's frame has the skin's: a 28-pixel caption and 4-pixel borders.
    const QRect geometry = clientGeometry(window);
    return frameExtents(window).isNull() ? geometry.adjusted(4, 28, -4, -4) : geometry;
}

QRect frameGeometry(const Window &window)
{
    return clientGeometry(window).marginsAdded(frameExtents(window));
}

QSize screenSize()
{
    const QString geometry = tool(u"xdotool"_s, {u"getdisplaygeometry"_s}).trimmed();
    const QStringList parts = geometry.split(u' ');
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

void activate(const Window &window)
{
    tool(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, window.id});
    pause(100ms);
}

void key(const QString &keys)
{
    tool(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"30"_s} + keys.split(u' ', Qt::SkipEmptyParts));
}

void type(const QString &text)
{
    tool(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"60"_s, text});
}

void mapCharacters(const QString &characters)
{
    const QStringList lines = tool(u"xmodmap"_s, {u"-pke"_s}).split(u'\n');
    QList<int> free;
    for (const QString &line : lines) {
        const QStringList parts = line.simplified().split(u' ');
        if (parts.size() == 3 && parts[0] == u"keycode" && parts[2] == u"=")
            free.append(parts[1].toInt());
    }
    for (const char32_t character : characters.toUcs4()) {
        if (free.isEmpty())
            return;
        const QString keysym = u"U%1"_s.arg(uint(character), 4, 16, QChar(u'0')).toUpper();
        if (lines.join(u'\n').contains(u' ' + keysym))
            continue;
        tool(u"xmodmap"_s, {u"-e"_s, u"keycode %1 = %2"_s.arg(free.takeLast()).arg(keysym)});
    }
}

void movePointer(const QPoint &screenPoint)
{
    // Not --sync: that waits until the pointer moves, for ever when it is there already.
    tool(u"xdotool"_s, {u"mousemove"_s, QString::number(screenPoint.x()), QString::number(screenPoint.y())});
}

void click(const QPoint &screenPoint, int button)
{
    movePointer(screenPoint);
    pause(150ms);
    tool(u"xdotool"_s, {u"click"_s, QString::number(button)});
}

QImage screenshot()
{
    return QImage::fromData(toolOutput(u"import"_s, {u"-window"_s, u"root"_s, u"png:-"_s}), "PNG");
}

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
    return int(ask(u"xdotool"_s, {u"search"_s, u"--all"_s, u"--onlyvisible"_s, u"--pid"_s,
                                  QString::number(program.pid()), u"--name"_s, u""_s})
                   .value_or(QString())
                   .split(u'\n', Qt::SkipEmptyParts)
                   .size());
}

QPoint titleRow(const QRect &client, int position)
{
    return client.topLeft() + QPoint(60, 37 + 19 * position + 9);
}

int shownColourPage(const QRect &client, int expected, std::chrono::milliseconds timeout)
{
    // A point well inside the page view.
    const QPoint inView = client.topLeft() + QPoint(199 + 320, 37 + 200);
    int shown = 0;
    [[maybe_unused]] const bool reached = QTest::qWaitFor(
        [&] {
            const QColor colour = screenshot().pixelColor(inView);
            shown = colourpages::pageOf({colour.red(), colour.green(), colour.blue()}).value_or(0);
            return shown == expected;
        },
        int(timeout.count()));
    return shown;
}

bool waitForPageHeading(const QRect &client, std::chrono::milliseconds timeout)
{
    return QTest::qWaitFor(
        [&] {
            const QImage shot = screenshot();
            for (int x = 199 + 10; x < 199 + 300; ++x) {
                for (int y = 37 + 10; y < 37 + 60; ++y) {
                    if (shot.pixelColor(client.topLeft() + QPoint(x, y)) == QColor(176, 0, 0))
                        return true;
                }
            }
            return false;
        },
        int(timeout.count()));
}

QString programPath()
{
    return QString::fromUtf8(QUELVARO_PROGRAM);
}

ProgramCopy::ProgramCopy(const QString &folderName, Engine engine)
{
    const QString folder = m_root.filePath(folderName);
    if (!m_root.isValid() || !QDir().mkpath(folder + u"/txt"))
        return;
    const QString executable = folder + u"/quelvaro";
    const QString module = QString::fromUtf8(QUELVARO_ENGINE_MODULE);
    const QString besideProgram = folder + u'/' + QFileInfo(module).fileName();
    if (engine == Engine::Beside && !QFile::copy(module, besideProgram))
        return;
    if (engine == Engine::Broken) {
        QFile broken(besideProgram);
        if (!broken.open(QIODevice::WriteOnly)
            || broken.write("\x7f"
                            "ELF, but only the first bytes of one")
                   < 0)
            return;
    }
    if (QFile::copy(programPath(), executable))
        m_executable = executable;
}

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
    // Logging as a user has it.
    environment.remove(u"QT_LOGGING_RULES"_s);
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

} // namespace desktop
