#pragma once

#include <QtGlobal>

namespace platform {

// Ends another process of the program's at once (a page's process that no longer answers).
void killProcess(qint64 pid);

} // namespace platform
