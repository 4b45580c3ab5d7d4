/*
 * Takes a title apart from its end: what follows the first dash yields the indication, a marker
 * closing the part before it yields the numeral, and the rest is the name.
 */
#include "catalogue/recipetitle.h"

namespace catalogue {

RecipeTitle parseRecipeTitle(QStringView title)
{
    constexpr QChar Open = u'（';
    constexpr QChar Close = u'）';

    RecipeTitle parts;
    QStringView head = title;
    if (const qsizetype dash = title.indexOf(u'-'); dash >= 0) {
        head = title.left(dash);
        // One title has two dashes before its indication, and one a trailing space after it.
        QStringView tail = title.mid(dash);
        while (tail.startsWith(u'-'))
            tail = tail.mid(1);
        const qsizetype open = tail.indexOf(Open);
        const qsizetype close = tail.lastIndexOf(Close);
        // Without a proper pair of parentheses the indication stays empty.
        if (open >= 0 && close > open)
            parts.indication = tail.mid(open + 1, close - open - 1).toString();
    }
    // Only a marker around exactly one character counts; the size check keeps the index from going
    // below zero.
    if (head.size() >= 3 && head.endsWith(Close) && head.at(head.size() - 3) == Open) {
        parts.numeral = head.mid(head.size() - 2, 1).toString();
        head.chop(3);
    }
    parts.name = head.toString();
    return parts;
}

} // namespace catalogue
