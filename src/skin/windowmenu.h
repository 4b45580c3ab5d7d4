#pragma once

class QMenu;
class QWidget;

namespace skin {

// The window menu of a window the skin frames, as the system's own offers it: Restore, Move, Minimize,
// Maximize (never enabled: the windows have no maximize box) and Close. Without `minimizes` only Move
// and Close. Move is disabled where the window system cannot move a window without a held button. The
// menu is the window's child and ends when it closes.
QMenu *makeWindowMenu(QWidget *window, bool minimizes, bool movesWithoutButton);

} // namespace skin
