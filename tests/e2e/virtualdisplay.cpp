/*
 * Starts Xvfb, points DISPLAY at it and then runs openbox there. The order matters, since openbox
 * and the xprop probe inherit that variable to find the server. The name is set last, so a display
 * whose window manager never answers stays invalid.
 */
#include "virtualdisplay.h"

#include "harness_p.h"
#include "tools.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace desktop {

using namespace detail;

VirtualDisplay::VirtualDisplay(const QSize &size)
    : m_previousDisplay(qgetenv("DISPLAY"))
{
    // The server picks a free display number itself and says which.
    m_server.start(u"Xvfb"_s,
                   {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"%1x%2x24"_s.arg(size.width()).arg(size.height()),
                    u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    if (!m_server.waitForStarted(10000))
        qFatal("The desktop tool Xvfb cannot start: %s", qPrintable(m_server.errorString()));
    QElapsedTimer clock;
    clock.start();
    // Waits in slices of 100 ms for a whole line, about 10 seconds at most, and stops early if the
    // server ends.
    while (!m_server.canReadLine() && clock.elapsed() < 10000 && m_server.state() == QProcess::Running)
        m_server.waitForReadyRead(100);
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    // Without a number DISPLAY is left as it was and isValid() stays false.
    if (number.isEmpty())
        return;
    const QString display = u':' + number;
    qputenv("DISPLAY", display.toLatin1());

    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.start(u"openbox"_s, {u"--sm-disable"_s});
    if (!m_windowManager.waitForStarted(10000))
        qFatal("The desktop tool openbox cannot start: %s", qPrintable(m_windowManager.errorString()));
    // Ready once it owns the screen's manager selection.
    const bool managed = QTest::qWaitFor(
        [] {
            return ask(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s})
                .value_or(QString())
                .contains(u"window id");
        },
        10000);
    if (managed)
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
