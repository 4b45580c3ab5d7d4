#pragma once

#include <QString>

namespace platform {

// The full path of the running executable, in native separators, as the system reported it when
// first asked: symbolic links resolved, never relative to the working directory. Read once, as
// Windows keeps a module's name from its load: each selection asks for it, and every caller then
// agrees with the page folder taken at start even if the program's folder is renamed meanwhile.
QString ExeName();

} // namespace platform
