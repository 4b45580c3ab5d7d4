#pragma once

#include "skin/skin.h"

// The skin as the build made it for the program, read once through the skin's own reader: what the
// end-to-end tests and the benchmark place the window's drawn frame by. A skin that cannot be read
// ends the run, naming the file and why.
const skin::Skin &builtSkin();
