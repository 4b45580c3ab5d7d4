#include "surfaces.h"

#include <QGuiApplication>
#include <QString>

namespace platform {

void PrepareAcceleratedWindows()
{
    const QString platform = QGuiApplication::platformName();
    // Offscreen and other bare platforms have no such interface; their windows stay as they are.
    if (platform == u"xcb" || platform == u"wayland" || platform == u"windows" || platform == u"cocoa")
        qputenv("QT_WIDGETS_RHI", "1");
}

} // namespace platform
