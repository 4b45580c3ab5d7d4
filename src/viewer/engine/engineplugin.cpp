// The web engine's side of the page view, built as a module the program loads once its window is up.
#include "engineview.h"
#include "platform/process.h"
#include "recipepage.h"
#include "viewer/pageview.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QObject>
#include <QQuickWindow>

namespace viewer {
namespace {

// Adds a switch to those the engine reads from the environment as it starts, unless one of that name
// is there already.
void addEngineSwitch(const QByteArray &flag)
{
    constexpr char Switches[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    const QByteArray flags = qgetenv(Switches);
    const qsizetype equals = flag.indexOf('=');
    if (flags.contains(equals < 0 ? flag : flag.first(equals)))
        return;
    qputenv(Switches, flags.isEmpty() ? flag : flags + ' ' + flag);
}

Q_LOGGING_CATEGORY(lcSandbox, "quelvaro.page.sandbox", QtWarningMsg)

QLoggingCategory::CategoryFilter previousFilter = nullptr;

// The engine's report on its graphics set-up, on by default, reads the shared GL context that a view
// drawn in software never has, and crashes. It stays off.
void keepGraphicsReportOff(QLoggingCategory *category)
{
    // (Not yet known while the filter is being installed.)
    if (previousFilter)
        previousFilter(category);
    if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
    }
}

} // namespace

class EnginePlugin
    : public QObject
    , public PageViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUELVARO_PAGE_VIEW_FACTORY_IID)
    Q_INTERFACES(viewer::PageViewFactory)

public:
    PageView *createPageView(QWidget *parent, const QColor &background, const QString &pageFolder,
                             PageViewEvents events) override
    {
        if (!m_started) {
            m_started = true;
            // With a screen reader listening, the engine builds the pages' accessibility trees, so that a
            // page is read out like the window around it.
            if (QAccessible::isActive())
                addEngineSwitch("--force-renderer-accessibility");
            // And with one that comes later: Qt 6.4's engine follows the accessibility bridge's coming
            // only when asked to (later ones by default), and a bridge slow to reach its bus (a loaded
            // machine) comes after the engine's start. A setting of the user's stands.
            if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
                qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
            const QList<QByteArray> switches = RecipePage::engineSwitches();
            for (const QByteArray &flag : switches)
                addEngineSwitch(flag);
            // Denied the user namespaces of its sandbox ("access denied", which it does not expect), the
            // engine would end the program as it starts. Told not to try them, it keeps its other layer,
            // the pages' system-call filter, as wherever a system has no such namespaces.
            if (platform::userNamespacesDenied()) {
                qCWarning(lcSandbox, "The system denies the web engine's sandbox its user namespaces: the pages "
                                     "are kept by its system-call filter alone. The program's package brings an "
                                     "AppArmor profile that allows them.");
                addEngineSwitch("--disable-namespace-sandbox");
            }
            RecipePage::registerPageScheme();
            // Pages are drawn in software and handed to the window as images. Drawn through the
            // graphics card, the view would need the window made anew for that once it is on screen (a
            // flicker, and a new window for the window manager), or made that way from the start, which
            // costs the start as much again as the window itself.
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            // The engine's pickers are Qt's own dialogs, which the pages' policy keeps off the screen
            // (see RecipePage); a desktop's native one would be out of the program's reach.
            QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
            previousFilter = QLoggingCategory::installFilter(keepGraphicsReportOff);
        }
        // The engine's first view starts its processes, and they start the pages' processes.
        const platform::ChildMemoryLimit pageMemory(RecipePage::ProcessMemoryCeiling);
        return new EngineView(parent, background, pageFolder, std::move(events));
    }

private:
    bool m_started = false;
};

} // namespace viewer

#include "engineplugin.moc"
