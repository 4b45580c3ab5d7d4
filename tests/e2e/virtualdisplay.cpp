#include "virtualdisplay.h"

#include "harness_p.h"
#include "tools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace desktop {

using namespace detail;

VirtualDisplay::VirtualDisplay(const QSize &size)
    : VirtualDisplay(Desktop{.size = size})
{}

VirtualDisplay::VirtualDisplay(const Desktop &desktop)
    : m_previousDisplay(qgetenv("DISPLAY"))
{
    const QSize size = desktop.size;
    // The server picks a free display number itself and says which.
    m_server.start(u"Xvfb"_s,
                   {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"%1x%2x24"_s.arg(size.width()).arg(size.height()),
                    u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    if (!m_server.waitForStarted(10000))
        qFatal("The desktop tool Xvfb cannot start: %s", qPrintable(m_server.errorString()));
    QElapsedTimer clock;
    clock.start();
    while (!m_server.canReadLine() && clock.elapsed() < 10000 && m_server.state() == QProcess::Running)
        m_server.waitForReadyRead(100);
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    if (number.isEmpty())
        return;
    const QString display = u':' + number;
    qputenv("DISPLAY", display.toLatin1());
    if (desktop.dotsPerInch != 96) {
        // Read by the toolkit when the program starts (the server keeps it: it was started not to reset).
        QProcess resources;
        resources.start(u"xrdb"_s, {u"-merge"_s});
        resources.write(u"Xft.dpi: %1\n"_s.arg(desktop.dotsPerInch).toLatin1());
        resources.closeWriteChannel();
        if (!resources.waitForFinished(10000) || resources.exitCode() != 0)
            qFatal("The desktop tool xrdb cannot set the resolution");
    }

    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    const bool xfwm = desktop.windowManager == u"xfwm4";
    // openbox says when it has started: it owns the manager selection before it takes windows in, and
    // a window mapped in between can stay unmapped (measured: weston's output, under load).
    QTemporaryDir startup;
    const QString started = startup.filePath(u"started"_s);
    m_windowManager.start(desktop.windowManager,
                          xfwm ? QStringList{u"--compositor=off"_s, u"--sm-client-disable"_s}
                               : QStringList{u"--sm-disable"_s, u"--startup"_s, u"touch '"_s + started + u"'"_s});
    if (!m_windowManager.waitForStarted(10000))
        qFatal("The desktop tool %s cannot start: %s", qPrintable(desktop.windowManager),
               qPrintable(m_windowManager.errorString()));
    // Ready once it owns the screen's manager selection, and openbox once it has said it started.
    const bool managed = QTest::qWaitFor(
        [] {
            return ask(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s})
                .value_or(QString())
                .contains(u"window id");
        },
        10000);
    if (managed && (xfwm || QTest::qWaitFor([&] { return QFile::exists(started); }, 10000)))
        m_name = display;
}

VirtualDisplay::~VirtualDisplay()
{
    // The window manager is a client of the server, so it is stopped while its display still
    // exists.
    stop(m_windowManager);
    stop(m_server);
    restoreEnvironment("DISPLAY", m_previousDisplay);
}

} // namespace desktop
