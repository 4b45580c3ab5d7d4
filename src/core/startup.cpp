#include "core/startup.h"

#include "core/application.h"
#include "errortext.h"
#include "platform/executable.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QThread>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace core {
namespace {

QtMessageHandler previousHandler = nullptr;

bool canShowBox()
{
    // Only once the application object stands, and so its connection to a display.
    auto *application = Application::instance();
    if (!application || !application->isReady() || QThread::currentThread() != application->thread())
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
}

void report(const QString &errorClass, const QString &message)
{
    const QString text = startupErrorText(errorClass, QFileInfo(platform::ExeName()).fileName(), message);

    std::fputs("Application Error: ", stderr);
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);

    if (canShowBox()) {
        QMessageBox box(QMessageBox::Critical, u"Application Error"_s, text, QMessageBox::Ok);
        // No window of the program's is left to stand in front of: the box holds the whole program.
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    report(u"QtFatalMsg"_s, message);
    // Qt would abort after this handler; a fatal start-up error is an orderly end with code 1.
    std::_Exit(1);
}

} // namespace

void installFatalErrorHandler()
{
    previousHandler = qInstallMessageHandler(handleMessage);
}

void reportStartupError(const std::exception_ptr &error)
{
    const QString errorClass = errorClassName(error);
    report(errorClass.isEmpty() ? u"(unknown)"_s : errorClass, innermostMessage(error));
}

} // namespace core
