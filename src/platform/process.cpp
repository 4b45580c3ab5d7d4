#include "platform/process.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <limits>

#ifdef Q_OS_WIN
#include "windowsapi.h"
#else
#include <cerrno>
#include <csignal>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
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

bool userNamespacesDenied()
{
#ifdef Q_OS_LINUX
    // As the web engine tries it: a child in a namespace of its own, which ends at once.
    const long child = syscall(SYS_clone, CLONE_NEWUSER | SIGCHLD, nullptr, nullptr, nullptr, nullptr);
    if (child == 0)
        _exit(0);
    if (child > 0) {
        int status = 0;
        while (waitpid(pid_t(child), &status, 0) < 0 && errno == EINTR) {
        }
        return false;
    }
    return errno == EACCES;
#else
    return false;
#endif
}

namespace {

#ifndef Q_OS_WIN
// The data the program holds now, as the limit counts it.
qint64 heldData()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmData:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}
#endif

} // namespace

ChildMemoryLimit::ChildMemoryLimit([[maybe_unused]] qint64 bytes)
{
#ifndef Q_OS_WIN
    rlimit limit{};
    // A program that holds that much already (a sanitizer's shadow memory is data too) would fail its
    // next allocation: then no limit is set.
    if (::getrlimit(RLIMIT_DATA, &limit) != 0 || heldData() >= bytes)
        return;
    const auto wanted = rlim_t(bytes);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= wanted)
        return;
    const rlim_t previous = limit.rlim_cur;
    limit.rlim_cur = wanted;
    if (::setrlimit(RLIMIT_DATA, &limit) == 0)
        m_previous = previous == RLIM_INFINITY ? std::numeric_limits<qint64>::max() : qint64(previous);
#endif
}

ChildMemoryLimit::~ChildMemoryLimit()
{
#ifndef Q_OS_WIN
    rlimit limit{};
    if (m_previous < 0 || ::getrlimit(RLIMIT_DATA, &limit) != 0)
        return;
    limit.rlim_cur = m_previous == std::numeric_limits<qint64>::max() ? RLIM_INFINITY : rlim_t(m_previous);
    ::setrlimit(RLIMIT_DATA, &limit);
#endif
}

void endProgram(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace platform
