#include "platform/graphics.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

QtMessageHandler previousHandler = nullptr;

// Asked for no OpenGL, Wayland's platform says, when the engine asks it for OpenGL, that it found
// none: two lines, of a choice the program made.
void keepNoOpenGlNoticesBack(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && context.category && qstrcmp(context.category, "qt.qpa.wayland") == 0
        && (message.startsWith(u"Failed to load client buffer integration:"_s)
            || message.startsWith(u"Available client buffer integrations:"_s)))
        return;
    previousHandler(type, context, message);
}

} // namespace

void drawWithoutOpenGl()
{
    constexpr char X11[] = "QT_XCB_GL_INTEGRATION";
    if (!qEnvironmentVariableIsSet(X11))
        qputenv(X11, QByteArrayLiteral("none"));
    // Wayland's OpenGL comes with its client buffers. With it, Qt 6.11's engine set up OpenGL through
    // the compositor for a graphics interface of its own, loading Mesa at start.
    constexpr char Wayland[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
    if (!qEnvironmentVariableIsSet(Wayland)) {
        qputenv(Wayland, QByteArrayLiteral("none"));
        previousHandler = qInstallMessageHandler(keepNoOpenGlNoticesBack);
    }
}

} // namespace platform
