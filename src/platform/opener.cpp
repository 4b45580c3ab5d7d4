#include "platform/opener.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include "windowsapi.h"

#include <shellapi.h>
#else
#include <QProcess>
#endif

namespace platform {

void openAddress(const QString &address, QWidget *owner)
{
#ifdef Q_OS_WIN
    const auto window = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    ShellExecuteW(window, nullptr, reinterpret_cast<LPCWSTR>(address.utf16()), nullptr, nullptr, SW_SHOWNORMAL);
#else
    Q_UNUSED(owner);
    // The address goes as one argument, with no shell between: no character of it is read as anything
    // but the address. (QDesktopServices would first re-encode it, a space as %20.)
    QProcess::startDetached(QStringLiteral("xdg-open"), {address});
#endif
}

} // namespace platform
