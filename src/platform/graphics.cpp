#include "platform/graphics.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

void drawWithoutOpenGl()
{
    constexpr char Integration[] = "QT_XCB_GL_INTEGRATION";
    if (!qEnvironmentVariableIsSet(Integration))
        qputenv(Integration, QByteArrayLiteral("none"));
}

} // namespace platform
