#pragma once

#include <QtGlobal>

namespace platform {

// Ends another process of the program's at once (a page's process that no longer answers).
void killProcess(qint64 pid);

// Whether the program runs as the system's superuser (root), whose rights a sandbox cannot take away
// as it takes an ordinary user's. Never so on Windows, where an administrator is an ordinary user to
// the web engine.
bool runsAsSuperuser();

} // namespace platform
