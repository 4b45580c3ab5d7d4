#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

namespace catalogue {

// The fixed, ordered table of recipe titles. Title N (1 to 200) belongs to page N.
class RecipeCatalogue
{
public:
    static constexpr qsizetype Count = 200;

    // position: 0 to Count - 1, the place in the list.
    static std::u16string_view titleAt(qsizetype position);
    // pageNumber: 1 to Count.
    static QString title(int pageNumber);
    // All titles in table order, as the list shows them.
    static QStringList titles();
};

} // namespace catalogue
