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
// The key that holds `keysym` first, as a number the input functions take: pressed so, with no
// modifier. (Where a server's keymap holds more on that key, xdotool can press a keysym with a modifier
// for another level: Debian testing's holds XF86Next_VMode on KP_Add's, and KP_Add went with Alt.)
QString keyOf(const QString &keysym);
void click(const QPoint &screenPoint, int button = 1);
void movePointer(const QPoint &screenPoint);

} // namespace desktop
