#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace desktop {

// Whether two pixels of a compositor's pictures show one colour within its rounding, up to 2 levels a
// channel: mutter 48 blends a clear pixel over its desktop a level off, and dithers its desktop's
// gradient anew where it draws again (measured).
bool nearlySameColour(QRgb a, QRgb b);

// A Wayland compositor inside the test's virtual X server: its output is one X window there, and its
// seat takes the X test extension's input. While it lives, WAYLAND_DISPLAY and XDG_RUNTIME_DIR name it,
// so that a program started then joins it as it joins a person's Wayland session.
class WaylandCompositor
{
public:
    // weston, the reference compositor; mutter, GNOME's (nested, without GNOME's shell), which needs
    // the session bus.
    enum class Kind { Weston, Mutter };
    // The kind a test run asks for in QUELVARO_COMPOSITOR ("weston", the default, or "mutter");
    // nothing for another name.
    static std::optional<Kind> kindAskedFor();
    static QString nameOf(Kind kind);

    explicit WaylandCompositor(Kind kind, const QSize &size = QSize(1024, 700));
    ~WaylandCompositor();
    WaylandCompositor(const WaylandCompositor &) = delete;
    WaylandCompositor &operator=(const WaylandCompositor &) = delete;

    bool isValid() const { return !m_outputOrigin.isNull(); }
    // Whether it came up but never drew a frame into its output window (mutter on a machine whose
    // graphics it cannot draw with).
    bool drewNothing() const { return m_drewNothing; }
    Kind kind() const { return m_kind; }
    // A picture of its output.
    QImage screenshot() const;
    // Where it shows the top-level window of this title, in the output's coordinates; empty while it
    // shows none.
    QRect windowGeometry(const QString &title) const;
    // Where a point of the output is on the X screen.
    QPoint toScreen(const QPoint &outputPoint) const { return m_outputOrigin + outputPoint; }
    QString log() const;
    // mutter: the picture of its desktop that windows are found against; null for weston.
    const QImage &emptyDesktop() const { return m_emptyDesktop; }

private:
    // Starts it; where its output window stands on the X screen once its desktop holds still.
    std::optional<QPoint> startWeston();
    std::optional<QPoint> startMutter();
    // Starts the compositor's process and names its socket in the environment.
    void launch(const QString &program, const QStringList &arguments);
    // The output's X window of this name, once it is shown.
    std::optional<QRect> outputWindow(const QString &name) const;
    // weston: where it shows the first view whose description in its scene graph holds this text.
    QRect viewGeometry(const QString &description) const;
    bool waitUntilStill();

    Kind m_kind;
    QSize m_size;
    QTemporaryDir m_runtime;
    QProcess m_compositor;
    QPoint m_outputOrigin;
    // mutter: its desktop before any window came.
    QImage m_emptyDesktop;
    bool m_drewNothing = false;
    QByteArray m_previousDisplay;
    QByteArray m_previousRuntime;
};

} // namespace desktop
