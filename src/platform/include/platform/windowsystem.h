#pragma once

namespace platform {

// What the window system lets a program do with its own top-level windows. Asked once the application
// object exists. The X platform and Windows allow all of it; a Wayland compositor keeps each of these
// to itself.
struct WindowSystem
{
    // A window's mask takes its cut-out pixels off the screen. Where it only limits the input, the
    // window must paint those pixels clear itself.
    bool maskCutsOutline = true;
    // The program may set where its window stands on the desktop.
    bool placesWindows = true;
    // A move of the window can be started with no mouse button held, as from the window menu.
    bool movesWithoutButton = true;
};

WindowSystem windowSystem();

} // namespace platform
