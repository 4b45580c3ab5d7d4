#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace desktop {

// Runs a desktop tool (xdotool, xwininfo, ...) and returns what it printed. A tool that cannot start,
// crashes, hangs or answers with a failure ends the test run at once, naming the tool.
QString tool(const QString &program, const QStringList &arguments);
// The same for a question whose answer may be "none" (a search that finds nothing, a process with no
// children): a failing answer gives nothing. A tool that cannot start, crashes or hangs still ends the
// test run at once.
std::optional<QString> ask(const QString &program, const QStringList &arguments);

} // namespace desktop
