#pragma once

#include "platform/windowsystem.h"

class QMenu;
class QWidget;

namespace skin {

// The window menu of a window the skin frames, as the system's own offers it: Restore, Move, Minimize,
// Maximize (never enabled: the windows have no maximize box) and Close. Without `minimizes` only Move
// and Close. Move goes by the arrow keys or by the pointer; it is disabled where the window system
// cannot move a window without a held button, and goes by the pointer alone where the window system
// places windows itself. The menu is the window's child and ends when it closes.
QMenu *makeWindowMenu(QWidget *window, bool minimizes, const platform::WindowSystem &windowSystem);

} // namespace skin
