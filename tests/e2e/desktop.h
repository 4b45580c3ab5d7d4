#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <chrono>
#include <optional>

// Driving the real program on a real X server, as a person would: starting it, finding its window and
// its controls, pressing keys and clicking through the X test extension, and looking at the screen.
namespace desktop {

using namespace std::chrono_literals;

// Runs a desktop tool (xdotool, xwininfo, ...) and returns what it printed. A tool that cannot start,
// crashes, hangs or answers with a failure ends the test run at once, naming the tool.
QString tool(const QString &program, const QStringList &arguments);
// The same for a question whose answer may be "none" (a search that finds nothing, a process with no
// children): a failing answer gives nothing. A tool that cannot start, crashes or hangs still ends the
// test run at once.
std::optional<QString> ask(const QString &program, const QStringList &arguments);

// A virtual X server of the test's own with a small window manager, new for the test: the program's
// first start on it is a first start on a new desktop. DISPLAY names it while it lives.
class VirtualDisplay
{
public:
    explicit VirtualDisplay(const QSize &size = QSize(1280, 800));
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

struct Window
{
    QString id;
    bool isNull() const { return id.isEmpty(); }
};

QString name(const Window &window);
// Where the client area stands on the screen, and its size.
QRect clientGeometry(const Window &window);
// The window manager's frame around the client area.
QMargins frameExtents(const Window &window);
// The window's client area on the screen: inside the skin's own frame when the window draws one.
QRect clientArea(const Window &window);
QRect frameGeometry(const Window &window);
QSize screenSize();

// Real input through the X test extension, to whichever window has the input focus.
void activate(const Window &window);
void key(const QString &keys);
void type(const QString &text);
// Gives these characters keys of their own on the keyboard map, before a program under test starts:
// typing them then needs no change of the map while a program reads it.
void mapCharacters(const QString &characters);
void click(const QPoint &screenPoint, int button = 1);
void movePointer(const QPoint &screenPoint);

// The skin's caption is drawn, not made of controls, so its parts are placed by the skin's measures,
// for a window whose outer rectangle is `window`: the buttons from the right edge (0 close,
// 1 maximize, 2 minimize; 21 wide with 2 between, 5 in, 4 down) and the icon.
QPoint captionButton(const QRect &window, int index);
QPoint captionIcon(const QRect &window);

QImage screenshot();
// Saves a screenshot where a person can look at it after the run, and returns its path.
QString keepScreenshot(const QImage &image, const QString &name);

// The program under test, started from the build tree with the environment the tests need.
class Program
{
public:
    // Entries of `extraEnvironment` without "=" are removed from the environment.
    explicit Program(QStringList extraEnvironment = {});
    ~Program();

    bool start(const QString &executable = {});
    void setWorkingDirectory(const QString &folder) { m_process.setWorkingDirectory(folder); }
    // Waits for the program's visible main window.
    Window waitForWindow(std::chrono::milliseconds timeout = 30s);
    // Waits for another visible top-level window of the program whose name matches.
    Window waitForWindowNamed(const QString &pattern, std::chrono::milliseconds timeout = 10s);
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = 15s);
    void signal(int number);
    qint64 pid() const { return m_process.processId(); }
    // The environment the program was started with.
    QProcessEnvironment environment() const { return m_process.processEnvironment(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QString errorOutput();
    // What the program printed beyond the web engine's own line about the sandbox, which the tests turn
    // off as root: on a normal start, nothing.
    QStringList notices();

private:
    QProcess m_process;
    QStringList m_environment;
    QTemporaryFile m_errors;
};

QString programPath();

// The visible top-level windows of a program: its main window, and any menu, hint or box it shows.
int visibleWindows(const Program &program);

// The environment of a program whose controls a test reads: the program publishes them on the
// accessibility bus, as it does for a person whose screen reader asks for them. Without it a program
// starts as it does for a person without one.
QStringList withAccessibility(QStringList environment = {});

// The kinds of control the tests look for, by their numbers on the accessibility bus.
enum class Role : uint {
    Label = 29,
    List = 31,
    PageTab = 37,
    PushButton = 43,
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

// Which one-colour test page the page view shows (see ProgramCopy), waiting until it is `expected`;
// 0 when it shows none of them.
int shownColourPage(const QRect &pageView, int expected, std::chrono::milliseconds timeout = 10s);
// Whether the page view shows a built page: its heading stands in the highlight colour.
bool waitForPageHeading(const QRect &pageView, std::chrono::milliseconds timeout = 10s);
// The program's window once it is up, with its list and where its page view stands.
struct MainWindow
{
    Window window;
    Control titles;
    QRect pageView;
};
// Starts the program from `executable`, brings its window to the front and finds its list and page
// view; what is missing fails the test (see QTest::currentTestFailed()).
void startAndFindControls(Program &program, AccessibleControls &controls, const QString &executable, MainWindow *found);
// Clicks title `row` of the program's list and waits for that built page's heading in the page view;
// what is missing fails the test (see QTest::currentTestFailed()).
void showBuiltPage(AccessibleControls &controls, int row);

// A copy of the program in a folder of its own, with a page folder of the test's making beside it.
class ProgramCopy
{
public:
    // The web engine's module beside the program, missing, or a file of that name that is no module.
    enum class Engine { Beside, Missing, Broken };
    // `folderName` may hold any characters a folder name can.
    explicit ProgramCopy(const QString &folderName = QStringLiteral("quelvaro"), Engine engine = Engine::Beside);
    bool isValid() const { return !m_executable.isEmpty(); }
    QString executable() const { return m_executable; }
    QString pagesFolder() const;
    // Page N is a plain page of one colour, which tells from the screen which page is shown.
    void writeColourPages();
    static QColor colourOf(int pageNumber);

private:
    QTemporaryDir m_root;
    QString m_executable;
};

} // namespace desktop
