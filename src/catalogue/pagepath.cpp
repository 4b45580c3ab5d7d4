/*
 * Finds a recipe's page by string work alone, without asking the file system. ExeDir cuts the
 * directory from the program's path, and RecipePagePath adds the folder and the file name to it.
 */
#include "catalogue/pagepath.h"

namespace catalogue {
namespace {

QChar separatorOf(PathStyle style)
{
    return style == PathStyle::Windows ? u'\\' : u'/';
}

bool endsDirectoryName(QChar c, PathStyle style)
{
    return c == separatorOf(style) || (style == PathStyle::Windows && c == u':');
}

} // namespace

int RecipePageNumber(qint32 position)
{
    return position + 1;
}

QString ExeDir(const QString &exePath, PathStyle style)
{
    qsizetype last = exePath.size() - 1;
    while (last >= 0 && !endsDirectoryName(exePath.at(last), style))
        --last;
    if (last < 0)
        return {};

    // The separator is dropped only after an ordinary character: "D:\Recipes\Project1.exe" gives
    // "D:\Recipes", but "C:\Project1.exe" keeps "C:\", as "C:" would mean another place.
    const QChar separator = separatorOf(style);
    if (exePath.at(last) == separator && last > 0 && !endsDirectoryName(exePath.at(last - 1), style))
        return exePath.left(last);
    return exePath.left(last + 1);
}

QString pageFileName(int pageNumber)
{
    return u"medic_wine" % QString::number(pageNumber) % u".html";
}

QString RecipePageFolder(const QString &dir, PathStyle style)
{
    const QChar separator = separatorOf(style);
    // An empty dir gets the separator too, which gives "\txt" or "/txt".
    const QStringView joint = dir.endsWith(separator) ? QStringView() : QStringView(&separator, 1);
    return dir % joint % u"txt";
}

QString RecipePagePath(const QString &dir, int pageNumber, PathStyle style)
{
    return RecipePageFolder(dir, style) % separatorOf(style) % pageFileName(pageNumber);
}

} // namespace catalogue
