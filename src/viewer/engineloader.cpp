#include "engineloader.h"

#include "platform/executable.h"
#include "platform/process.h"
#include "viewer/pageview.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace viewer {
namespace {

QtMessageHandler previousHandler = nullptr;

// The engine expects the application to be set up for drawing through the graphics card, and says so
// when it is not: the view draws in software on purpose. Qt 6.4's engine only notes it. Qt 6.8's sets
// up a shared OpenGL context of its own when it is loaded, and looks for the graphics card's maker to
// tune itself by; on X11 the program has no OpenGL (see platform/graphics.h), so both fail, each with
// a line. Asking for the shared context before the application is made, as the engine would have it,
// makes it at start instead: measured on Qt 6.8, the first paint came some 130 ms later, on X11 and on
// Wayland alike, for a context the view never draws with. Qt 6.11's engine tries OpenGL, then Vulkan,
// for a graphics interface of its own, and reports on a graphics card it never found.
bool isExpectedNotice(const QString &message)
{
    static const QStringList expected = {
        u"Qt WebEngine seems to be initialized from a plugin."_s,
        u"No suitable graphics backend found"_s,
        u"Attribute Qt::AA_ShareOpenGLContexts must be set before QCoreApplication is created."_s,
        u"QXcbIntegration: Cannot create platform OpenGL context, neither GLX nor EGL are enabled"_s,
        u"QXcbIntegration: Cannot create platform offscreen surface, neither GLX nor EGL are enabled"_s,
        u"QRhiGles2: Failed to create temporary context"_s,
        u"QRhiGles2: Failed to create context"_s,
        u"QVulkanInstance: Failed to initialize Vulkan"_s,
        u"Unable to detect GPU vendor."_s,
        u"Failed to create RHI for backend"_s,
        u"Failed to create Vulkan instance"_s,
        u"Failed to create platform Vulkan instance"_s,
        u"GPUInfo not initialized on GpuInfoUpdate"_s,
    };
    const QString line = message.trimmed();
    return std::any_of(expected.cbegin(), expected.cend(),
                       [&](const QString &notice) { return line.startsWith(notice); });
}

// The engine refuses to start its sandbox for the superuser and ends the whole program with a line of
// its own, after the window has come up. Unless whoever starts the program has turned the sandbox off
// (as `make run` does as root), the page view says so itself, before the engine is loaded.
bool sandboxRefused()
{
    return platform::runsAsSuperuser() && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
           && !qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
}

void filterNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isExpectedNotice(message))
        return;
    previousHandler(type, context, message);
}

} // namespace

PageViewFactory *loadEngine(QString *error)
{
    static QPluginLoader *loader = nullptr;
    static PageViewFactory *factory = nullptr;
    if (factory)
        return factory;
    if (sandboxRefused()) {
        if (error)
            *error = QCoreApplication::translate("viewer::WebBrowser",
                                                 "its web engine does not run as root with its sandbox on. Start "
                                                 "the program as an ordinary user");
        return nullptr;
    }

    if (!loader) {
        const QString folder = QFileInfo(platform::ExeName()).absolutePath();
        // Never unloaded: the engine's threads and processes outlive any one view.
        loader = new QPluginLoader(folder + u'/' + QStringLiteral(QUELVARO_ENGINE_MODULE));
        previousHandler = qInstallMessageHandler(filterNotices);
    }
    factory = qobject_cast<PageViewFactory *>(loader->instance());
    if (!factory && error)
        *error = loader->errorString();
    return factory;
}

} // namespace viewer
