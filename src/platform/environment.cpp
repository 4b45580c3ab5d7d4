#include "platform/environment.h"

#include <optional>

namespace platform {
namespace {

std::optional<QProcessEnvironment> &kept()
{
    static std::optional<QProcessEnvironment> environment;
    return environment;
}

} // namespace

void keepStartEnvironment()
{
    if (kept())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The launcher's start-up tokens are the program's own, used once for its window: a program it
    // starts must not claim them.
    environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    kept() = environment;
}

QProcessEnvironment startEnvironment()
{
    return kept().value_or(QProcessEnvironment::systemEnvironment());
}

} // namespace platform
