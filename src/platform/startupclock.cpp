#include "platform/startupclock.h"

#include <chrono>

namespace platform {

Q_LOGGING_CATEGORY(lcStartup, "quelvaro.startup", QtWarningMsg)

void noteStartup(const char *step)
{
    if (!lcStartup().isDebugEnabled())
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    qCDebug(lcStartup, "%s at %.3f ms", step, std::chrono::duration<double, std::milli>(now).count());
}

} // namespace platform
