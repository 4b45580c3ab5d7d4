// Writes the recipe pages: one page per title, medic_wine<N>.html, into the folder given.
//
// The recipes' own texts are not part of this edition, so each page says so and shows only what its
// title tells (the recipe's name, its variant and its indication), with links to the recipe's other
// variants and to the other recipes for the same indication.
#include "catalogue/pagepath.h"
#include "catalogue/recipecatalogue.h"
#include "catalogue/recipetitle.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QString>

#include <cstdio>

using namespace Qt::StringLiterals;
using catalogue::RecipeCatalogue;

namespace {

// An empty list gives no text at all, so its heading disappears with it. The titles are escaped
// here; the heading goes in as it is and must already be valid HTML.
QString linkList(const QString &heading, const QList<int> &pages)
{
    if (pages.isEmpty())
        return {};
    QString html = u"<h2>" % heading % u"</h2>\n<ul>\n";
    for (const int page : pages)
        html += u"<li><a href=\"" % catalogue::pageFileName(page) % u"\">"
                % RecipeCatalogue::title(page).toHtmlEscaped() % u"</a></li>\n";
    return html + u"</ul>\n";
}

// A part the title lacks gives no row. The value is escaped, the label is not.
QString fact(const QString &label, const QString &value)
{
    return value.isEmpty() ? QString() : u"<tr><th>" % label % u"</th><td>" % value.toHtmlEscaped() % u"</td></tr>\n";
}

// Pages count from 1 and the list from 0, so page 28 is titles.at(27); the list must hold the
// parsed titles in catalogue order.
QString page(int number, const QList<catalogue::RecipeTitle> &titles)
{
    const catalogue::RecipeTitle &self = titles.at(number - 1);
    QList<int> variants, sameIndication;
    for (int other = 1; other <= int(titles.size()); ++other) {
        if (other == number)
            continue;
        // The name is tested first, so a variant that also shares the indication is linked once,
        // as a variant. An empty indication matches nothing; otherwise all titles without one
        // would be linked to each other.
        if (titles.at(other - 1).name == self.name)
            variants.append(other);
        else if (!self.indication.isEmpty() && titles.at(other - 1).indication == self.indication)
            sameIndication.append(other);
    }

    const QString title = RecipeCatalogue::title(number).toHtmlEscaped();
    // The markup closes its empty elements with "/>", so the page also reads as XML, which the
    // page tests rely on.
    return u"<!DOCTYPE html>\n"
           u"<html lang=\"zh-CN\">\n"
           u"<head>\n"
           u"<meta charset=\"utf-8\" />\n"
           u"<title>"
           % title
           % u"</title>\n"
             u"<link rel=\"stylesheet\" href=\"style.css\" />\n"
             u"</head>\n"
             u"<body>\n"
             u"<h1>"
           % title
           % u"</h1>\n"
             u"<table class=\"facts\">\n"
           % fact(u"方名"_s, self.name)
           % fact(u"编号"_s, self.numeral.isEmpty() ? QString() : u"（" % self.numeral % u"）")
           % fact(u"主治"_s, self.indication)
           % u"</table>\n"
             u"<p class=\"note\">本版未收录此方的原文。</p>\n"
           % linkList(u"同名方"_s, variants) % linkList(u"同主治方"_s, sameIndication)
           % u"</body>\n"
             u"</html>\n";
}

} // namespace

// Ends with 2 for a wrong call, 1 when the folder or a page cannot be written, and 0 once all
// pages are there.
int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: makepages <folder>\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Makes the folder itself with any missing parents, and succeeds if it already exists.
    if (!folder.mkpath(u"."_s)) {
        std::fprintf(stderr, "makepages: cannot make %s\n", argv[1]);
        return 1;
    }

    // All titles are parsed before the first page is written, since each page is compared with the
    // whole list.
    QList<catalogue::RecipeTitle> titles;
    for (const QString &title : RecipeCatalogue::titles())
        titles.append(catalogue::parseRecipeTitle(title));

    for (int number = 1; number <= RecipeCatalogue::Count; ++number) {
        // The text goes to a temporary file that replaces the page only on commit, so a failed
        // write leaves an earlier page whole. Pages committed before the failure stay.
        QSaveFile file(folder.filePath(catalogue::pageFileName(number)));
        if (!file.open(QIODevice::WriteOnly) || file.write(page(number, titles).toUtf8()) < 0 || !file.commit()) {
            std::fprintf(stderr, "makepages: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
