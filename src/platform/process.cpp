#include "platform/process.h"

#ifdef Q_OS_WIN
#include "windowsapi.h"
#else
#include <csignal>
#include <sys/types.h>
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

} // namespace platform
