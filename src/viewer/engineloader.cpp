#include "engineloader.h"

#include "platform/executable.h"
#include "viewer/pageview.h"

#include <QFileInfo>
#include <QPluginLoader>

namespace viewer {
namespace {

QtMessageHandler previousHandler = nullptr;

// The engine expects to be set up for drawing through the graphics card before the application
// starts, and says so when it is not; the view draws in software on purpose.
bool isExpectedNotice(const QString &message)
{
    return message.startsWith(u"Qt WebEngine seems to be initialized from a plugin.")
           || message.trimmed() == u"No suitable graphics backend found";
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
