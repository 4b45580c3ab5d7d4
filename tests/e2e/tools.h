#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace desktop {

// Runs a desktop tool (xdotool, xwininfo, ...) and returns what it printed. A tool that cannot start,
// crashes, hangs or answers with a failure ends the test run at once, naming the tool.
QString tool(const QString &program, const QStringList &arguments);
// The same for a question whose answer may be "none" (a search that finds nothing, a process with no
// children): a failing answer gives nothing. A tool that cannot start, crashes or hangs still ends the
// test run at once.
std::optional<QString> ask(const QString &program, const QStringList &arguments);
// Tries `attempt`, which asks desktop tools, every 100 ms and for at most `timeoutMs`, until it
// succeeds; whether it did. Each question is a process of its own and a call to a daemon: asked as often
// as the event loop turns, a daemon on a loaded machine falls behind the questions.
bool retryUntil(const std::function<bool()> &attempt, int timeoutMs);
// Asks again, in the same way, until the answer satisfies `answered`.
bool askUntil(const QString &program, const QStringList &arguments,
              const std::function<bool(const std::optional<QString> &answer)> &answered, int timeoutMs);

} // namespace desktop
