#pragma once

namespace platform {

// Where the window's font face is missing, the faces that stand in for it, best first. The first free
// one has the design face's text height, so the window keeps its design size.
void installFontSubstitutes();

} // namespace platform
