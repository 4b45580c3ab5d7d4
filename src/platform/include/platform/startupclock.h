#pragma once

#include <QLoggingCategory>

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(lcStartup)
Q_DECLARE_LOGGING_CATEGORY(lcSelection)

// Notes a step of the start in the log (quelvaro.startup, at the debug level: off unless asked for),
// with the time on the system's steady clock, so that whoever started the program can tell where its
// start went. Costs nothing when the log is off.
void noteStartup(const char *step);

// The same for a step of a selection (quelvaro.selection): how long the program itself takes from
// the reader's key to the page's navigation, on the clock every process of the machine shares.
void noteSelection(const char *step);

} // namespace platform
