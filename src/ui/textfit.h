#pragma once

#include <QFont>

class QImage;
class QString;

// Fitting a line of text into a fixed room, by the glyphs drawn rather than the face's line height: a
// face's lines can be taller than the room while its glyphs stand well inside it.
namespace textfit {

// How many rows, from the first to the last, hold ink in `image` (drawn on transparency).
int inkRowsOf(const QImage &image);

// Whether `text` in `font`, on one line centred in `height` pixels as a label sets it, is drawn whole.
bool drawnWhole(const QFont &font, const QString &text, int height);

// The largest size of `font`, no larger than it is, at which `text` is drawn whole in `height` pixels.
QFont largestSizeThatFits(QFont font, const QString &text, int height);

} // namespace textfit
