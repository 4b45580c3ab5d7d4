#pragma once

#include <QLoggingCategory>

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

// Notes a step of the start in the log (quelvaro.startup, at the debug level: off unless asked for),
// with the time on the system's steady clock, so that whoever started the program can tell where its
// start went. Costs nothing when the log is off.
void noteStartup(const char *step);

} // namespace platform
