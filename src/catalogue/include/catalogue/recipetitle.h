#pragma once

#include <QString>
#include <QStringView>

namespace catalogue {

// A title read as: recipe name, optional variant marker "（N）", optional indication "-（…）".
struct RecipeTitle
{
    QString name;
    QString numeral;    // the one numeral of the variant marker, empty when there is none
    QString indication; // the text inside the indication's parentheses, empty when there is none
};

RecipeTitle parseRecipeTitle(QStringView title);

} // namespace catalogue
