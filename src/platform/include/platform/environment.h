#pragma once

#include <QProcessEnvironment>

namespace platform {

// The environment the program was started with, before it and its libraries set anything for
// themselves (the engine's switches, the X platform's OpenGL choice, the engine's own driver
// settings): what a program it starts for the user, such as the browser, is given. Kept by the first
// line of main; until then, and if it never was, the current environment stands in.
void keepStartEnvironment();
QProcessEnvironment startEnvironment();

} // namespace platform
