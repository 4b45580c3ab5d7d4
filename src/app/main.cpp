// Project1: the program block.
#include "core/application.h"
#include "core/startup.h"
#include "platform/fonts.h"
#include "platform/termination.h"
#include "ui/unit1.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    core::InstallFatalErrorHandler();
    // Outside the try: the report of an error that escapes start-up needs the application, and its
    // connection to the display, to show its box.
    core::Application application(argc, argv);
    try {
        // Desktops (and Wayland compositors) find the program's entry and icon by this name.
        QGuiApplication::setDesktopFileName(QStringLiteral(QUELVARO_APP_ID));
        QIcon icon;
        for (const int size : {16, 24, 32, 48, 64, 128, 256})
            icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
        application.setWindowIcon(icon);
        platform::InstallFontSubstitutes();
        application.setTitle(ProductTitle);
        application.CreateForm(Form1);
        platform::OnTerminationRequest(Form1, [] { Form1->close(); });
        return application.Run();
    } catch (...) {
        core::ReportStartupError(std::current_exception());
        return 1;
    }
}
