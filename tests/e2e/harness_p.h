#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

// What the harness's own files share, and the tests do not need.
namespace desktop::detail {

// The number after `label` in a tool's report, 0 when there is none.
int numberAfterLabel(const QString &text, const QString &label);
void pause(std::chrono::milliseconds duration);
// Ends a process the harness started, gently first.
void stop(QProcess &process);
// Puts an environment variable back as it was before the harness set it.
void restoreEnvironment(const char *name, const QByteArray &previous);
// Writes a desktop tool's settings file, making its folder; whether it could.
bool writeSettings(const QString &path, const QByteArray &contents);
// What a desktop tool printed, as it printed it; fails as tool() does.
QByteArray toolOutput(const QString &program, const QStringList &arguments);

} // namespace desktop::detail
