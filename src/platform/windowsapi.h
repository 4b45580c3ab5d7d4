#pragma once

// The Windows API for the platform's Windows branches, without the min and max macros that would
// break every std::min and std::max after it, Qt's own headers among them.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
