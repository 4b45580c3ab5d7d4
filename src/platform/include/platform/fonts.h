#pragma once

#include <QStringView>

#include <array>

namespace platform {

// The window's font face, as the design names it.
inline constexpr QStringView WindowFace = u"微软雅黑";

// Where the window's face is missing, the faces that stand in for it, best first. The first free one
// has the design face's text height, so the window keeps its design size.
inline constexpr std::array<QStringView, 4> WindowFaceStandIns = {u"Microsoft YaHei", u"Noto Sans CJK SC",
                                                                  u"Source Han Sans SC", u"WenQuanYi Micro Hei"};

// Makes the stand-ins the window's face wherever it is missing.
void installFontSubstitutes();

} // namespace platform
