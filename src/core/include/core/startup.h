#pragma once

#include <exception>

namespace core {

// Qt's own fatal paths (no display, no web engine) end the program like any error that escapes
// start-up: a message, exit code 1, no core dump.
void installFatalErrorHandler();

// Reports an error that escaped start-up: on stderr always, and in an "Application Error" box where a
// display exists.
void reportStartupError(const std::exception_ptr &error);

} // namespace core
