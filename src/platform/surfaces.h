#pragma once

namespace platform {

// The page view draws through the graphics card's interface. A window that gains such a view after it
// is on screen is destroyed and made anew by the toolkit, a flicker and a new window for the window
// manager. So where the platform can, every window draws that way from the start. Call it once the
// application object exists, before any window.
void PrepareAcceleratedWindows();

} // namespace platform
