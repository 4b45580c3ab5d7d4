/*
 * Logs named steps with the steady clock's reading in milliseconds, under two categories that stay
 * silent unless debug output is turned on for them.
 */
#include "platform/startupclock.h"

#include <chrono>

namespace platform {

Q_LOGGING_CATEGORY(lcStartup, "quelvaro.startup", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSelection, "quelvaro.selection", QtWarningMsg)

namespace {

void note(const QLoggingCategory &category, const char *step)
{
    if (!category.isDebugEnabled())
        return;
    // Counted from the clock's own epoch: the difference between two lines matters, not either
    // number.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    qCDebug(category, "%s at %.3f ms", step, std::chrono::duration<double, std::milli>(now).count());
}

} // namespace

void noteStartup(const char *step)
{
    note(lcStartup(), step);
}

void noteSelection(const char *step)
{
    note(lcSelection(), step);
}

} // namespace platform
