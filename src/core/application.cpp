/*
 * Runs the main window and the event loop, and catches what event handlers throw. An exception
 * that reaches notify() becomes an error box, and the loop goes on. A start-up failure goes
 * another way: it is stored, the loop is told to quit, and Run() throws it again after exec()
 * returns.
 */
#include "core/application.h"

#include "errortext.h"
#include "platform/startupclock.h"

#include <QMessageBox>
#include <QWidget>

#include <utility>

namespace core {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Closing the main window ends the program, through the window's own close path alone.
    setQuitOnLastWindowClosed(false);
    m_ready = true;
}

Application *Application::instance()
{
    // While the base is being built, the instance is not an Application yet.
    auto *application = qobject_cast<Application *>(QCoreApplication::instance());
    return application && application->m_ready ? application : nullptr;
}

Application::~Application() = default;

void Application::adoptMainForm(QWidget *form)
{
    m_mainForm.reset(form);
}

int Application::Run()
{
    if (m_mainForm)
        m_mainForm->show();
    platform::noteStartup("window shown");
    const int code = exec();
    if (m_startupError) {
        m_mainForm.reset();
        // The exchange empties m_startupError, so the stored error is thrown only once.
        std::rethrow_exception(std::exchange(m_startupError, nullptr));
    }
    return code;
}

void Application::failStartup(std::exception_ptr error)
{
    if (m_startupError)
        return;
    m_startupError = std::move(error);
    quit();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return true;
    }
}

void Application::HandleException(const std::exception_ptr &error)
{
    // "Not found" gains a full stop; "Done!" does not, as the code of "!" (33) is below that of
    // "." (46).
    ShowException(withFullStop(innermostMessage(error)));
}

void Application::ShowException(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, m_title, message, QMessageBox::Ok, activeWindow());
    box.exec();
}

} // namespace core
