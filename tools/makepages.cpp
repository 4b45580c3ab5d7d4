// Writes the recipe pages: one page per title, medic_wine<N>.html, into the folder given, and their
// style sheet, in the skin's colours and the window's font.
//
// The recipes' own texts are not part of this edition, so each page says so and shows only what its
// title tells (the recipe's name, its variant and its indication), with links to the recipe's other
// variants and to the other recipes for the same indication.
#include "catalogue/pagepath.h"
#include "catalogue/recipecatalogue.h"
#include "catalogue/recipetitle.h"
#include "platform/fonts.h"
#include "skin/skinreader.h"
#include "ui/formgeometry.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstdio>

using namespace Qt::StringLiterals;
using catalogue::RecipeCatalogue;

namespace {

// An empty list gives no text at all, so that a page shows no heading without links under it. The
// titles are escaped here; the heading goes in as it is and so must already be valid HTML.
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

// A table row, or nothing where the title did not tell the value. Only the value is escaped, not
// the label.
QString fact(const QString &label, const QString &value)
{
    return value.isEmpty() ? QString() : u"<tr><th>" % label % u"</th><td>" % value.toHtmlEscaped() % u"</td></tr>\n";
}

// Page numbers count from 1 and the list from 0, so page 1 is titles.at(0). `titles` must hold the
// whole catalogue in its own order: the links are found by comparing this title with all the
// others.
QString page(int number, const QList<catalogue::RecipeTitle> &titles)
{
    const catalogue::RecipeTitle &self = titles.at(number - 1);
    QList<int> variants, sameIndication;
    for (int other = 1; other <= int(titles.size()); ++other) {
        if (other == number)
            continue;
        // The name is tested first, so a recipe that shares both name and indication is listed
        // once, as a variant. Without the test for an empty indication, all recipes that have none
        // would be linked to one another.
        if (titles.at(other - 1).name == self.name)
            variants.append(other);
        else if (!self.indication.isEmpty() && titles.at(other - 1).indication == self.indication)
            sameIndication.append(other);
    }

    const QString title = RecipeCatalogue::title(number).toHtmlEscaped();
    // The title is already escaped and goes in twice; fact() and linkList() escape what they are
    // given themselves. The style sheet's link is relative, as main() writes it into the pages'
    // own folder.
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

// Alpha is left out: QColor(255, 128, 0) becomes "rgb(255, 128, 0)".
QString cssColour(const QColor &colour)
{
    return u"rgb(%1, %2, %3)"_s.arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// The style sheet from its template: the skin's colours, the window's face with its stand-ins, and
// the window font's height at the design resolution.
QString styleSheet(const QString &sheet, const skin::Skin &skin)
{
    QStringList faces{u'"' + platform::WindowFace.toString() + u'"'};
    for (const QStringView face : platform::WindowFaceStandIns)
        faces.append(u'"' + face.toString() + u'"');
    // replace() changes the string in place, hence the copy of the const template. Each mark is
    // replaced wherever it occurs, and its closing @ keeps it from matching the start of a longer
    // one.
    return QString(sheet)
        .replace(u"@face@"_s, cssColour(skin.face))
        .replace(u"@text@"_s, cssColour(skin.text))
        .replace(u"@highlight@"_s, cssColour(skin.highlight))
        .replace(u"@listBorder@"_s, cssColour(skin.listBorder))
        .replace(u"@fonts@"_s, faces.join(u", "))
        .replace(u"@fontHeight@"_s, QString::number(formgeometry::DesignFontHeight));
}

// A file that cannot be opened and an empty one both give an empty array, so callers cannot tell
// them apart; main() takes an empty template as unreadable.
QByteArray readAll(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QString &text)
{
    // QSaveFile writes to a temporary file and puts it in place at commit(). A write that fails
    // before then leaves an earlier page as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        std::fprintf(stderr, "makepages: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: makepages <folder> <skin description> <style sheet template>\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The path "." stands for the folder itself: it is made with its parents, and one that exists
    // already is no error.
    if (!folder.mkpath(u"."_s)) {
        std::fprintf(stderr, "makepages: cannot make %s\n", argv[1]);
        return 1;
    }
    QString error;
    const std::optional<skin::Skin> skin = skin::readDescription(readAll(argv[2]), &error);
    if (!skin) {
        std::fprintf(stderr, "makepages: %s: %s\n", argv[2], qPrintable(error));
        return 1;
    }
    const QByteArray sheet = readAll(argv[3]);
    if (sheet.isEmpty()) {
        std::fprintf(stderr, "makepages: cannot read %s\n", argv[3]);
        return 1;
    }
    if (!write(folder.filePath(u"style.css"_s), styleSheet(QString::fromUtf8(sheet), *skin)))
        return 1;

    // All titles are parsed before the first page is written, since each page looks through the
    // whole list for its links.
    QList<catalogue::RecipeTitle> titles;
    const QStringList catalogueTitles = RecipeCatalogue::titles();
    for (const QString &title : catalogueTitles)
        titles.append(catalogue::parseRecipeTitle(title));

    // Runs to Count itself, as the numbers start at 1. The first page that fails ends the run;
    // those written before it stay.
    for (int number = 1; number <= RecipeCatalogue::Count; ++number) {
        if (!write(folder.filePath(catalogue::pageFileName(number)), page(number, titles)))
            return 1;
    }
    return 0;
}
