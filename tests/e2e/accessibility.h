#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>

namespace desktop {

using namespace std::chrono_literals;

class Program;

// The environment of a program whose controls a test reads: the program publishes them on the
// accessibility bus, as it does for a person whose screen reader asks for them. Without it a program
// starts as it does for a person without one.
QStringList withAccessibility(QStringList environment = {});

// The kinds of control the tests look for, by their numbers on the accessibility bus.
enum class Role : uint {
    // A window.
    Frame = 23,
    Label = 29,
    List = 31,
    PageTab = 37,
    PushButton = 43,
    // A plain text, read-only or not: the page's text for a screen reader among them.
    Text = 61,
    Heading = 83,
    // The document of the page a web view shows.
    DocumentWeb = 95,
};

// One object of a program's accessibility tree; or, where a search found none, why not.
class Control
{
public:
    Control() = default;

    explicit operator bool() const { return !m_path.isEmpty(); }
    // What was looked for and not found.
    const char *why() const { return m_why.constData(); }
    QString name() const;
    // Whether it is the active window, or in it, as a screen reader learns it.
    bool isActive() const;
    Control child(int index) const;
    Control parent() const;
    // Where it stands on the screen; empty when it is not shown.
    QRect extents() const;
    // Where it stands in its window: on Wayland, where a program does not know its window's place.
    QRect extentsInWindow() const;

private:
    friend class AccessibleControls;
    Control(QString bus, QString service, QString path)
        : m_bus(std::move(bus))
        , m_service(std::move(service))
        , m_path(std::move(path))
    {}
    static Control missing(QByteArray why);
    // The accessibility bus's kinds of coordinates.
    static constexpr uint CoordinatesOnScreen = 0;
    static constexpr uint CoordinatesInWindow = 1;
    QRect extentsIn(uint coordinates) const;

    QString m_bus;
    QString m_service;
    QString m_path;
    QByteArray m_why;
};

// A program's controls as a person's assistive technology finds them: on the session's accessibility
// bus (AT-SPI over D-Bus), each by its role and accessible name, with its place on the screen. The
// program must be started withAccessibility(), in a session bus.
class AccessibleControls
{
public:
    // Joins the accessibility bus, which the session starts on demand: made before the program
    // starts, the bus is there when the program looks for it.
    explicit AccessibleControls(const Program &program);
    ~AccessibleControls();
    AccessibleControls(const AccessibleControls &) = delete;
    AccessibleControls &operator=(const AccessibleControls &) = delete;

    // Waits for the program's control of this role and accessible name (of any name when `name` is
    // empty). When none comes in time, the control returned names what did not come.
    Control find(Role role, const QString &name = {}, std::chrono::milliseconds timeout = 10s);
    // The page view: what holds the page document, whichever page it shows.
    Control pageView(std::chrono::milliseconds timeout = 10s);

private:
    Control application();

    const Program &m_program;
    QString m_bus;
    QByteArray m_busError;
};

// Clicks the middle of a control where the accessibility bus places it. A control that was not found
// or is not on the screen is not clicked: the answer is false, and a warning says why.
[[nodiscard]] bool click(const Control &control, int button = 1);

} // namespace desktop
