#pragma once

#include <QPoint>
#include <QString>

#include <chrono>

namespace desktop {

struct Window;

// Real input through the X test extension, to whichever window has the input focus.
void activate(const Window &window);
void key(const QString &keys);
// Holds one key down for `length`, as a person's press lasts, and lets it go.
void hold(const QString &key, std::chrono::milliseconds length);
void type(const QString &text);
// Waits until the list's type-ahead pause has run out, so that the next letter typed starts a new
// search.
void waitOutTypeAhead();
// Gives these characters keys of their own on the keyboard map, before a program under test starts:
// typing them then needs no change of the map while a program reads it.
void mapCharacters(const QString &characters);
// Leaves `keysym`'s key with that symbol alone, at every level: where a server's keymap has more on
// it (Debian testing: KP_Add's key also holds XF86Next_VMode), xdotool presses it with Alt.
void keepKeyPlain(const QString &keysym);
void click(const QPoint &screenPoint, int button = 1);
void movePointer(const QPoint &screenPoint);

} // namespace desktop
