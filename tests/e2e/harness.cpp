/*
 * Stateless helpers that parse tool reports, pause, end processes, restore environment variables
 * and write settings files.
 */
#include "harness_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

using namespace Qt::StringLiterals;

namespace desktop::detail {

int numberAfterLabel(const QString &text, const QString &label)
{
    // Escaping makes the label's punctuation match literally: "X:" in "X:  -12" gives -12.
    const QRegularExpression pattern(QRegularExpression::escape(label) + uR"(\s*(-?\d+))"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

void pause(std::chrono::milliseconds duration)
{
    QThread::msleep(static_cast<unsigned long>(duration.count()));
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // A process may ignore terminate(), so it is killed after five seconds.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

void restoreEnvironment(const char *name, const QByteArray &previous)
{
    // Empty stands for unset here, so the variable is removed.
    if (previous.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, previous);
}

bool writeSettings(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    // The folder comes first, since open() does not create it; a short write counts as failure.
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
           && file.write(contents) == contents.size();
}

} // namespace desktop::detail
