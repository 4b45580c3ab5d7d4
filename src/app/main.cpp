// Project1: the program block.
#include "core/application.h"
#include "core/startup.h"
#include "platform/startupclock.h"
#include "identity/identity.h"
#include "platform/fonts.h"
#include "platform/termination.h"
#include "ui/unit1.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    platform::noteStartup("main");
    core::installFatalErrorHandler();
    // Outside the try: the report of an error that escapes start-up needs the application, and its
    // connection to the display, to show its box.
    core::Application application(argc, argv);
    platform::noteStartup("application");
    try {
        // Desktops (and Wayland compositors) find the program's entry and icon by this name.
        QGuiApplication::setDesktopFileName(identity::DesktopId.toString());
        // The icon's images in the resources are named by their sizes.
        QIcon icon;
        for (const QString &image : QDir(u":/icons"_s).entryList(QDir::Files)) {
            const int size = QFileInfo(image).baseName().toInt();
            icon.addFile(u":/icons/"_s + image, QSize(size, size));
        }
        application.setWindowIcon(icon);
        platform::installFontSubstitutes();
        application.setTitle(ProductTitle);
        application.CreateForm(Form1);
        platform::noteStartup("window built");
        platform::onTerminationRequest(Form1, [] { Form1->close(); });
        return application.Run();
    } catch (...) {
        core::reportStartupError(std::current_exception());
        return 1;
    }
}
