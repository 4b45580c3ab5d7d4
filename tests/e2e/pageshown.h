#pragma once

#include <QRect>

#include <chrono>

namespace desktop {

using namespace std::chrono_literals;

// Which one-colour test page the page view shows (see ProgramCopy), waiting until it is `expected`;
// 0 when it shows none of them.
int shownColourPage(const QRect &pageView, int expected, std::chrono::milliseconds timeout = 10s);
// Whether the page view shows a built page: its heading stands in the highlight colour.
bool waitForPageHeading(const QRect &pageView, std::chrono::milliseconds timeout = 10s);

} // namespace desktop
