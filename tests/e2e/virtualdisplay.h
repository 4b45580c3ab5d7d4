#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QString>

namespace desktop {

// A virtual X server of the test's own with a small window manager, new for the test: the program's
// first start on it is a first start on a new desktop. DISPLAY names it while it lives.
class VirtualDisplay
{
public:
    struct Desktop
    {
        QSize size = QSize(1280, 800);
        // The desktop's resolution (Xft.dpi, as GNOME and KDE set it on X11: 120, 144 and 192 for
        // 125, 150 and 200 %).
        int dotsPerInch = 96;
        // openbox, or xfwm4 (XFCE's).
        QString windowManager = QStringLiteral("openbox");
    };
    explicit VirtualDisplay(const QSize &size = QSize(1280, 800));
    explicit VirtualDisplay(const Desktop &desktop);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    bool isValid() const { return !m_name.isEmpty(); }
    QString name() const { return m_name; }

private:
    QProcess m_server;
    QProcess m_windowManager;
    QString m_name;
    QByteArray m_previousDisplay;
};

} // namespace desktop
