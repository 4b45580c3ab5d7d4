/*
 * Asks the running system for the program's own path, by a different means on each platform, and
 * keeps the answer.
 */
#include "platform/executable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include "windowsapi.h"
#endif

namespace platform {

QString ExeName()
{
    // The lambda runs on the first call only; later calls return the stored text.
    static const QString name = [] {
#if defined(Q_OS_WIN)
        wchar_t buffer[32768];
        const DWORD length = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
        return QString::fromWCharArray(buffer, int(length));
#elif defined(Q_OS_LINUX)
        return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
#else
        return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
#endif
    }();
    return name;
}

} // namespace platform
