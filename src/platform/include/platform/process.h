#pragma once

#include <QtGlobal>

namespace platform {

// Ends another process of the program's at once (a page's process that no longer answers).
void killProcess(qint64 pid);

// Ends the program at once with `code`, once what it has printed has gone out: nothing is destroyed,
// no handler at exit runs.
[[noreturn]] void endProgram(int code);

// Whether the program runs as the system's superuser (root), whose rights a sandbox cannot take away
// as it takes an ordinary user's. Never so on Windows, where an administrator is an ordinary user to
// the web engine.
bool runsAsSuperuser();

// Whether the system's security policy refuses the program a user namespace of its own, with "access
// denied" (AppArmor's rule for programs without a profile, as Ubuntu sets it from 23.10 on). Found by
// trying, in a short-lived child. Never so on Windows, which has none.
bool userNamespacesDenied();

// While it lives, the program may hold at most `bytes` of data of its own, and so may every process it
// starts meanwhile, which keeps the limit after it is gone. Nothing when the program holds that much
// already, nor on Windows, whose processes inherit no such limit.
class ChildMemoryLimit
{
public:
    explicit ChildMemoryLimit(qint64 bytes);
    ~ChildMemoryLimit();
    Q_DISABLE_COPY_MOVE(ChildMemoryLimit)

private:
    // The program's own soft limit before, or -1 when it was left as it was.
    qint64 m_previous = -1;
};

} // namespace platform
