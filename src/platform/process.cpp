#include "platform/process.h"

#ifdef Q_OS_WIN
#include "windowsapi.h"
#else
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace platform {

void killProcess(qint64 pid)
{
    if (pid <= 0)
        return;
#ifdef Q_OS_WIN
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid))) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
#else
    ::kill(pid_t(pid), SIGKILL);
#endif
}

bool runsAsSuperuser()
{
#ifdef Q_OS_WIN
    return false;
#else
    return ::geteuid() == 0;
#endif
}

} // namespace platform
