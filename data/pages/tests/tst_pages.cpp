// The built pages: one per title, well formed, telling only what the title tells, linking only to
// one another.
#include "catalogue/recipecatalogue.h"
#include "catalogue/recipetitle.h"
#include "designvalues.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using catalogue::RecipeCatalogue;

namespace {

// What one page's file yields when read. An empty error means that it opened, began with the
// doctype and parsed to its end; otherwise the other fields may be only partly filled.
struct ReadPage
{
    QString error;
    QString lang;
    QString charset;
    QString title;
    QString heading;
    QStringList facts;                        // the cells of the facts table, in order
    QList<std::pair<QString, QString>> links; // href, text
    QStringList stylesheets;
    bool hasScript = false;
    QString text;
};

// Walks the XML events with the name of the element opened last as its state, which decides where
// text goes. Any closing tag clears it, so text after a nested element, or white space between
// cells, counts only towards the page's whole text.
ReadPage readPage(const QString &path)
{
    ReadPage page;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.error = u"cannot open"_s;
        return page;
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("<!DOCTYPE html>\n"))
        page.error = u"no HTML doctype"_s;
    // Written to read as XML too, so that a strict reader finds every element closed.
    QXmlStreamReader xml(bytes);
    QString element, href;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            element = xml.name().toString();
            if (element == u"html")
                page.lang = xml.attributes().value(QLatin1StringView("lang")).toString();
            else if (element == u"meta")
                page.charset = xml.attributes().value(QLatin1StringView("charset")).toString();
            else if (element == u"link")
                page.stylesheets.append(xml.attributes().value(QLatin1StringView("href")).toString());
            else if (element == u"a")
                href = xml.attributes().value(QLatin1StringView("href")).toString();
            else if (element == u"script")
                page.hasScript = true;
            break;
        case QXmlStreamReader::EndElement:
            element.clear();
            break;
        case QXmlStreamReader::Characters:
            // Title and heading are joined from the pieces the reader delivers, but each piece in
            // a cell or link becomes an entry of its own. An empty cell delivers none and leaves
            // no entry.
            if (element == u"title")
                page.title += xml.text();
            else if (element == u"h1")
                page.heading += xml.text();
            else if (element == u"td")
                page.facts.append(xml.text().toString());
            else if (element == u"a")
                page.links.append({href, xml.text().toString()});
            page.text += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        page.error = xml.errorString();
    return page;
}

QString pagesFolder()
{
    return QString::fromUtf8(QUELVARO_PAGES);
}

} // namespace

class tst_Pages : public QObject
{
    Q_OBJECT

private slots:
    void everyTitleHasItsPage();
    void linksStayAmongThePages();
    void variantsAndIndicationsAreLinked();
    void styleSheetIsTheWindows();
};

void tst_Pages::everyTitleHasItsPage()
{
    const QDir folder(pagesFolder());
    QVERIFY(folder.exists(u"style.css"_s));
    for (int number = 1; number <= RecipeCatalogue::Count; ++number) {
        const ReadPage page = readPage(folder.filePath(u"medic_wine%1.html"_s.arg(number)));
        const QString title = RecipeCatalogue::title(number);
        // Checked before the fields, so that an unreadable page fails with its number and cause
        // rather than with a mismatch.
        QVERIFY2(page.error.isEmpty(), qPrintable(u"page %1: %2"_s.arg(number).arg(page.error)));
        QCOMPARE(page.lang, u"zh-CN"_s);
        QCOMPARE(page.charset, u"utf-8"_s);
        QCOMPARE(page.title, title);
        QCOMPARE(page.heading, title);
        QCOMPARE(page.stylesheets, QStringList{u"style.css"_s});
        QVERIFY(!page.hasScript);
        QVERIFY(page.text.contains(u"本版未收录此方的原文。"));

        const catalogue::RecipeTitle parts = catalogue::parseRecipeTitle(title);
        // The name 白术酒 with the numeral 二 and no indication gives two cells, 白术酒 and （二）. The
        // whole list is compared, so an extra or misplaced cell fails too.
        QStringList facts = {parts.name};
        if (!parts.numeral.isEmpty())
            facts.append(u"（" + parts.numeral + u"）");
        if (!parts.indication.isEmpty())
            facts.append(parts.indication);
        QCOMPARE(page.facts, facts);
    }
}

void tst_Pages::linksStayAmongThePages()
{
    // Anchored at both ends and without leading zeros: medic_wine7.html matches, while
    // medic_wine07.html, a folder in front or a fragment behind does not.
    const QRegularExpression pageLink(u"^medic_wine([1-9][0-9]*)\\.html$"_s);
    for (int number = 1; number <= RecipeCatalogue::Count; ++number) {
        const ReadPage page = readPage(QDir(pagesFolder()).filePath(u"medic_wine%1.html"_s.arg(number)));
        for (const auto &[href, text] : page.links) {
            const QRegularExpressionMatch match = pageLink.match(href);
            QVERIFY2(match.hasMatch(), qPrintable(href));
            const int target = match.captured(1).toInt();
            // A page must not link to itself. The range is checked before title() is called, which
            // takes only 1 to Count.
            QVERIFY(target >= 1 && target <= RecipeCatalogue::Count && target != number);
            QCOMPARE(text, RecipeCatalogue::title(target));
        }
    }
}

void tst_Pages::variantsAndIndicationsAreLinked()
{
    // Page 28 is one of seven 白术酒 and the only 湿温 title: its variants are linked, nothing else.
    const auto linksOf = [](int number) {
        QList<int> targets;
        // Cuts the number out of the href: medic_wine29.html without its first 10 characters is
        // 29.html, and without the last 5 of those it is 29. This relies on the form that
        // linksStayAmongThePages() checks.
        for (const auto &link : readPage(QDir(pagesFolder()).filePath(u"medic_wine%1.html"_s.arg(number))).links)
            targets.append(link.first.mid(10).chopped(5).toInt());
        return targets;
    };
    // The lists are compared in order, so the links must also stand by rising page number.
    QCOMPARE(linksOf(28), (QList<int>{29, 30, 31, 32, 33, 34}));
    // 阿胶酒 (page 3) has neither variant nor indication; 阿胶酒方 (page 4) is a name of its own, with
    // an indication shared by four other titles.
    QCOMPARE(linksOf(3), QList<int>());
    QCOMPARE(linksOf(4), (QList<int>{6, 7, 188, 190}));
}

void tst_Pages::styleSheetIsTheWindows()
{
    QFile file(QDir(pagesFolder()).filePath(u"style.css"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(file.readAll());
    const auto rgb = [](const QColor &colour) {
        return u"rgb(%1, %2, %3)"_s.arg(colour.red()).arg(colour.green()).arg(colour.blue());
    };
    // No at sign may occur at all, which rules out CSS rules such as @media as well as unfilled
    // values.
    QVERIFY2(!sheet.contains(u'@'), "a value of the template was left unfilled");
    QVERIFY(sheet.contains(u"background: " + rgb(design::Face) + u';'));
    // The text also matches the end of longer property names: a border-color with this value would
    // count too.
    QCOMPARE(sheet.count(u"color: " + rgb(design::Highlight) + u';'), 2); // the heading and the links
    // The comma after the name means that this font cannot be the last in its list.
    QVERIFY(sheet.contains(u"font-family: \"微软雅黑\", "_s));
}

QTEST_APPLESS_MAIN(tst_Pages)
#include "tst_pages.moc"
