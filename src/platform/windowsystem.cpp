#include "platform/windowsystem.h"

#include <QGuiApplication>
#include <QString>

using namespace Qt::StringLiterals;

namespace platform {

WindowSystem windowSystem()
{
    // Qt names its Wayland platforms "wayland", "wayland-egl" and so on.
    if (QGuiApplication::platformName().startsWith(u"wayland"_s))
        return {.maskCutsOutline = false, .placesWindows = false, .movesWithoutButton = false};
    return {};
}

} // namespace platform
