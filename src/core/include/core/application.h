#pragma once

#include <QApplication>

#include <exception>
#include <memory>
#include <utility>

class QWidget;

namespace core {

// The application object: its title, the one main window, the event loop, and the default report of
// errors that escape an event handler. The members the design names keep its spelling (Title,
// CreateForm, MainForm, Run, HandleException, ShowException); the rest are named as Qt names things.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    // Null until the application object is completely built.
    static Application *instance();
    bool isReady() const { return m_ready; }

    // Caption of the error boxes.
    QString Title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // Builds the main window, hidden, then runs its creation handler. An error in the handler is
    // reported and creation goes on; an error while the window is built escapes to the caller.
    template <class Form> void CreateForm(Form *&reference);

    QWidget *MainForm() const { return m_mainForm.get(); }

    // Shows the main window and runs the loop until it is closed; the window is destroyed with the
    // application. An error that ended start-up from within the loop escapes from here, the window
    // destroyed first.
    int Run();

    // Start-up work that finishes inside the loop (the web engine joins the window once it is painted)
    // failed: the loop ends and the error escapes Run(), as any error that escapes start-up. The first
    // error is the one reported.
    void failStartup(std::exception_ptr error);

    // Reports an error that escaped a handler in a modal error box; the program goes on.
    void HandleException(const std::exception_ptr &error);
    void ShowException(const QString &message);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void adoptMainForm(QWidget *form);

    QString m_title;
    std::unique_ptr<QWidget> m_mainForm;
    std::exception_ptr m_startupError;
    bool m_ready = false;
};

// Runs an event handler; whatever it throws is reported by the application and goes no further.
template <class Handler> void callHandler(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        if (Application *application = Application::instance())
            application->HandleException(std::current_exception());
    }
}

template <class Form> void Application::CreateForm(Form *&reference)
{
    try {
        reference = new Form();
    } catch (...) {
        reference = nullptr;
        throw;
    }
    adoptMainForm(reference);
    Form *form = reference;
    callHandler([form] { form->FormCreate(form); });
}

} // namespace core
