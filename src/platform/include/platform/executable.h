#pragma once

#include <QString>

namespace platform {

// The full path of the running executable, in native separators, as the system reports it now:
// symbolic links resolved, never relative to the working directory. Read afresh at each call.
QString ExeName();

} // namespace platform
