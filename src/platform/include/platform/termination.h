#pragma once

#include <functional>

class QObject;

namespace platform {

// Calls `request` inside the event loop when the system asks the program to end (on POSIX systems:
// SIGTERM, SIGINT or SIGHUP, which is how a session ends a program). The handler lives as long as
// `context`.
void onTerminationRequest(QObject *context, std::function<void()> request);

} // namespace platform
