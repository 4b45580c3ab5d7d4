#pragma once

#include <QStringView>

namespace platform {

// The window's font face, as the design names it.
inline constexpr QStringView WindowFace = u"微软雅黑";

// Where the window's face is missing, the faces that stand in for it, best first. The first free one
// has the design face's text height, so the window keeps its design size.
void installFontSubstitutes();

} // namespace platform
