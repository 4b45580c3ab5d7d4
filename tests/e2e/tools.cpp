/*
 * Runs desktop tools as child processes for the tests and hands back what they print. Every call
 * goes through run(), which blocks until the tool ends and aborts the test program if it cannot
 * start, crashes or hangs. The callers differ in what a nonzero exit code means: fatal for
 * toolOutput() and tool(), an empty optional for ask(). retryUntil() is the polling loop, and
 * askUntil() puts ask() inside it.
 */
#include "tools.h"

#include "harness_p.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

namespace desktop {

namespace {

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
        // qFatal() aborts without running destructors, so a hung tool has to be ended here or it
        // would outlive the test program.
        process.kill();
        process.waitForFinished(1000);
        qFatal("The desktop tool %s did not answer in 20 s: %s", qPrintable(program), qPrintable(command));
    }
    // Checked before the exit code is read, since that number means nothing after a crash.
    if (process.exitStatus() != QProcess::NormalExit)
        qFatal("The desktop tool %s crashed: %s", qPrintable(program), qPrintable(command));
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

QByteArray detail::toolOutput(const QString &program, const QStringList &arguments)
{
    const Answer answer = run(program, arguments);
    if (answer.exitCode != 0)
        qFatal("The desktop tool %s failed with exit code %d: %s\n%s", qPrintable(program), answer.exitCode,
               qPrintable((QStringList{program} + arguments).join(u' ')), qPrintable(answer.errors));
    return answer.output;
}

QString tool(const QString &program, const QStringList &arguments)
{
    return QString::fromUtf8(detail::toolOutput(program, arguments));
}

std::optional<QString> ask(const QString &program, const QStringList &arguments)
{
    const Answer answer = run(program, arguments);
    if (answer.exitCode != 0)
        return std::nullopt;
    // A tool that succeeds but prints nothing gives an empty string, not nullopt.
    return QString::fromUtf8(answer.output);
}

bool retryUntil(const std::function<bool()> &attempt, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Tried before the clock is looked at, so even a timeout of 0 gets one attempt. With 250
        // ms and quick attempts, they fall at about 0, 100, 200 and 300 ms, the last one past the
        // limit.
        if (attempt())
            return true;
        if (clock.hasExpired(timeoutMs))
            return false;
        QTest::qWait(100);
    }
}

bool askUntil(const QString &program, const QStringList &arguments,
              const std::function<bool(const std::optional<QString> &answer)> &answered, int timeoutMs)
{
    return retryUntil([&] { return answered(ask(program, arguments)); }, timeoutMs);
}

} // namespace desktop
