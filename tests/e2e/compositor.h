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

// A Wayland compositor beside the test's virtual X server. weston, and mutter up to 49, run nested: their
// output is one X window there, and their seat takes the X test extension's input. mutter 50 and later
// have no nested mode and run headless, on a virtual monitor that the harness sees and drives through
// their remote-desktop session. While it lives, WAYLAND_DISPLAY and XDG_RUNTIME_DIR name it, so that a
// program started then joins it as it joins a person's Wayland session.
class WaylandCompositor
{
public:
    // weston, the reference compositor; mutter, GNOME's (without GNOME's shell), which needs the
    // session bus.
    enum class Kind { Weston, Mutter };
    // The kind a test run asks for in QUELVARO_COMPOSITOR ("weston", the default, or "mutter");
    // nothing for another name.
    static std::optional<Kind> kindAskedFor();
    static QString nameOf(Kind kind);

    // `scale`: weston's output scale, screen pixels to each of its coordinates (mutter's stays 1).
    explicit WaylandCompositor(Kind kind, const QSize &size = QSize(1024, 700), int scale = 1);
    ~WaylandCompositor();
    WaylandCompositor(const WaylandCompositor &) = delete;
    WaylandCompositor &operator=(const WaylandCompositor &) = delete;

    bool isValid() const { return m_valid; }
    // Whether it came up but never drew a frame into its output window (mutter on a machine whose
    // graphics it cannot draw with).
    bool drewNothing() const { return m_drewNothing; }
    Kind kind() const { return m_kind; }
    // A picture of its output, in its screen pixels: `scale` to each of its coordinates.
    QImage screenshot() const;
    // Where it shows the top-level window of this title, in the output's coordinates; empty while it
    // shows none.
    QRect windowGeometry(const QString &title) const;
    // Its picture once an earlier window of this title is gone; null if it stays.
    QImage desktopWithoutWindow(const QString &title) const;
    // Waits until it shows the window of this title in one place with its caption drawn; the window's
    // place, and the picture that shows it. `desktop` is its picture before the window came.
    QRect waitForWindow(const QString &title, const QImage &desktop, QImage *shot) const;
    // Real input at a point of its output, or to the window it gives the keyboard focus (keys as
    // xdotool names them).
    void movePointer(const QPoint &outputPoint) const;
    // A click of the button (1 the left, 3 the right) where the point is.
    void click(const QPoint &outputPoint, int button = 1) const;
    void key(const QString &keys) const;
    // Why it is not usable, where it is not, then what it printed.
    QString log() const;
    // mutter: the picture of its desktop that windows are found against; null for weston.
    const QImage &emptyDesktop() const { return m_emptyDesktop; }

private:
    // Starts it; where its output window stands on the X screen once its desktop holds still.
    std::optional<QPoint> startWeston();
    std::optional<QPoint> startMutter();
    bool startHeadlessMutter();
    // Whether this mutter can run nested in an X window (up to 49).
    static bool offersNestedMode();
    // Starts one of its services (PipeWire and its session manager), logging beside the compositor.
    void startService(QProcess &service, const QString &program);
    // A headless mutter: one request to the remote-desktop helper, and its answer; a failing answer
    // ends the test run.
    QString askRemote(const QString &request) const;
    // Starts the compositor's process and names its socket in the environment.
    void launch(const QString &program, const QStringList &arguments);
    // The output's X window of this name, once it is shown.
    std::optional<QRect> outputWindow(const QString &name) const;
    // weston: where it shows the first view whose description in its scene graph holds this text.
    QRect viewGeometry(const QString &description) const;
    bool waitUntilStill();

    Kind m_kind;
    QSize m_size;
    int m_scale;
    QTemporaryDir m_runtime;
    QProcess m_compositor;
    QPoint m_outputOrigin;
    bool m_valid = false;
    bool m_headless = false;
    // A headless mutter's screen cast runs over PipeWire, whose session manager links the stream to
    // the helper that reads it.
    QProcess m_pipewire;
    QProcess m_sessionManager;
    mutable QProcess m_remote;
    QString m_remoteError;
    // mutter: its desktop before any window came.
    QImage m_emptyDesktop;
    bool m_drewNothing = false;
    QString m_failure;
    QByteArray m_previousDisplay;
    QByteArray m_previousRuntime;
};

} // namespace desktop
