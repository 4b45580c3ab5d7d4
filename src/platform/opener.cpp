#include "platform/opener.h"

#include "platform/environment.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include "windowsapi.h"

#include <shellapi.h>
#else
#include <QProcess>
#endif

namespace platform {
namespace {

#ifdef Q_OS_WIN
// Makes this process's environment block `to`, from `from`, by the names that differ.
void switchEnvironment(const QProcessEnvironment &from, const QProcessEnvironment &to)
{
    const auto set = [](const QString &name, const QString *value) {
        SetEnvironmentVariableW(reinterpret_cast<LPCWSTR>(name.utf16()),
                                value ? reinterpret_cast<LPCWSTR>(value->utf16()) : nullptr);
    };
    for (const QString &name : from.keys()) {
        if (!to.contains(name))
            set(name, nullptr);
    }
    for (const QString &name : to.keys()) {
        const QString value = to.value(name);
        if (!from.contains(name) || from.value(name) != value)
            set(name, &value);
    }
}
#endif

} // namespace

void openAddress(const QString &address, QWidget *owner)
{
#ifdef Q_OS_WIN
    // The shell starts the browser with this process's environment: for the call, it is the one the
    // program was started with. Nothing reads the environment meanwhile: the engine read its own at
    // its start.
    const QProcessEnvironment current = QProcessEnvironment::systemEnvironment();
    const QProcessEnvironment start = startEnvironment();
    switchEnvironment(current, start);
    const auto window = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    ShellExecuteW(window, nullptr, reinterpret_cast<LPCWSTR>(address.utf16()), nullptr, nullptr, SW_SHOWNORMAL);
    switchEnvironment(start, current);
#else
    Q_UNUSED(owner);
    // The address goes as one argument, with no shell between: no character of it is read as anything
    // but the address. (QDesktopServices would first re-encode it, a space as %20.) The browser gets
    // the environment the program was started with, none of the switches it set for itself.
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({address});
    opener.setProcessEnvironment(startEnvironment());
    opener.startDetached();
#endif
}

} // namespace platform
