#pragma once

#include "window.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <chrono>
#include <optional>

namespace desktop {

using namespace std::chrono_literals;

// The program under test, started from the build tree with the environment the tests need.
class Program
{
public:
    // Entries of `extraEnvironment` without "=" are removed from the environment.
    explicit Program(QStringList extraEnvironment = {});
    ~Program();

    bool start(const QString &executable = {});
    // Starts it, waits for its main window and activates it, as a person's start does: the window, or
    // a null one where any step failed.
    Window startActive(const QString &executable = {});
    // Starts it as root (of a user namespace of its own), as a user may; by default it runs as the
    // test does, an ordinary user.
    void setSuperuser(bool superuser) { m_superuser = superuser; }
    // Starts it as on a system whose policy denies it user namespaces with "access denied" (see
    // deny-user-namespaces.cpp).
    void setUserNamespacesDenied(bool denied) { m_userNamespacesDenied = denied; }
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
    // What the program printed (but for a line on a machine that runs no system bus): on a normal
    // start, nothing.
    QStringList notices();

private:
    QProcess m_process;
    QStringList m_environment;
    QTemporaryFile m_errors;
    bool m_superuser = false;
    bool m_userNamespacesDenied = false;
};

QString programPath();

// The processes of the program's pages: forked by the web engine's zygote, a child of the program's,
// and starting none of their own. (Forked, they keep the zygote's command line, so their place in the
// tree is what tells them; with the sandbox, a zygote of the sandbox's own stands between.)
QList<qint64> pageProcesses(const Program &program);
// Every process below the program's: its web engine's.
QList<qint64> engineProcesses(const Program &program);

// The visible top-level windows of a program: its main window, and any menu, hint or box it shows.
int visibleWindows(const Program &program);
// The program's menu on the screen, other than its main window: a visible window taller than a hint.
// None while it shows none.
Window shownMenu(const Program &program, const Window &main);

} // namespace desktop
