// Project1: the program block.
#include "core/application.h"
#include "core/startup.h"
#include "identity/identity.h"
#include "platform/environment.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/images.h"
#include "platform/process.h"
#include "platform/startupclock.h"
#include "platform/termination.h"
#include "ui/unit1.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

enum class IconImages { Smallest, All };

// The program's icon, from its images in the resources, which are named by their sizes.
QIcon programIcon(IconImages images)
{
    QList<int> sizes;
    const QStringList files = QDir(u":/icons"_s).entryList(QDir::Files);
    for (const QString &image : files)
        sizes.append(QFileInfo(image).baseName().toInt());
    std::sort(sizes.begin(), sizes.end());
    if (images == IconImages::Smallest && !sizes.isEmpty())
        sizes.resize(1);
    QIcon icon;
    for (const int size : std::as_const(sizes))
        icon.addPixmap(QPixmap::fromImage(platform::readPng(u":/icons/%1.png"_s.arg(size))));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    platform::keepStartEnvironment();
    platform::noteStartup("main");
    core::installFatalErrorHandler();
    platform::drawWithoutOpenGl();
    // Outside the try: the report of an error that escapes start-up needs the application, and its
    // connection to the display, to show its box.
    core::Application application(argc, argv);
    platform::noteStartup("application");
    try {
        // Desktops (and Wayland compositors) find the program's entry and icon by this name.
        QGuiApplication::setDesktopFileName(identity::DesktopId.toString());
        // The caption shows the icon's smallest image from the first paint on; the others (the task bar's,
        // the task switcher's), which take a while to decode, follow once the window is on the screen.
        application.setWindowIcon(programIcon(IconImages::Smallest));
        platform::installFontSubstitutes();
        application.setTitle(ProductTitle);
        application.CreateForm(Form1);
        platform::noteStartup("window built");
        QObject::connect(Form1, &TForm1::firstPainted, &application,
                         [&application] { application.setWindowIcon(programIcon(IconImages::All)); });
        platform::onTerminationRequest(Form1, [] { Form1->close(); });
        // The program keeps nothing, so once its window has closed nothing is left to do: it ends before
        // the window and the web engine are torn down. On a loaded machine the engine's teardown crashed
        // now and then (Qt 6.8: its network thread, after the loop had ended).
        platform::endProgram(application.Run());
    } catch (...) {
        core::reportStartupError(std::current_exception());
        return 1;
    }
}
