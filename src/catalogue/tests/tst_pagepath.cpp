/*
 * Checks how a list position becomes a page number and how a program's path becomes the path of a
 * page. The rows name their path style, so both the Windows and the Posix rules are tested on
 * whatever platform runs them. Paths are compared as text and need not exist.
 */
#include "catalogue/pagepath.h"

#include <QTest>

using namespace catalogue;
using namespace Qt::StringLiterals;

// Lets PathStyle serve as the type of a test data column, from which QFETCH reads it back.
Q_DECLARE_METATYPE(catalogue::PathStyle)

class tst_PagePath : public QObject
{
    Q_OBJECT

private slots:
    void pageNumber_data();
    void pageNumber();
    void exeDir_data();
    void exeDir();
    void pagePath_data();
    void pagePath();
};

void tst_PagePath::pageNumber_data()
{
    QTest::addColumn<qint32>("position");
    QTest::addColumn<int>("page");
    // Positions count from 0 and pages from 1, so the ends of the 200 titles are 0 to 1 and 199 to
    // 200.
    QTest::newRow("first") << 0 << 1;
    QTest::newRow("twelfth") << 11 << 12;
    QTest::newRow("last") << 199 << 200;
}

void tst_PagePath::pageNumber()
{
    QFETCH(qint32, position);
    QFETCH(int, page);
    QCOMPARE(RecipePageNumber(position), page);
}

void tst_PagePath::exeDir_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("dir");

    const auto win = PathStyle::Windows;
    QTest::newRow("win folder") << win << uR"(D:\Recipes\Project1.exe)"_s << uR"(D:\Recipes)"_s;
    // The separator follows ":", so it stays: without it the path would mean the drive's current
    // directory.
    QTest::newRow("win drive root") << win << uR"(C:\Project1.exe)"_s << uR"(C:\)"_s;
    // The search stops at the colon, which is no separator and is kept as part of the drive name.
    QTest::newRow("win drive relative") << win << uR"(C:Project1.exe)"_s << uR"(C:)"_s;
    QTest::newRow("win share folder") << win << uR"(\\host\share\Recipes\Project1.exe)"_s
                                      << uR"(\\host\share\Recipes)"_s;
    QTest::newRow("win share root") << win << uR"(\\host\share\Project1.exe)"_s << uR"(\\host\share)"_s;
    // The last separator follows another one, so nothing is trimmed and both stay.
    QTest::newRow("win doubled separator") << win << uR"(D:\Recipes\\Project1.exe)"_s << uR"(D:\Recipes\\)"_s;
    // The separator at index 0 has nothing before it and is the root itself.
    QTest::newRow("win leading separator") << win << uR"(\Project1.exe)"_s << uR"(\)"_s;
    // "/" does not separate in the Windows style, so the search runs back past both slashes to the
    // colon.
    QTest::newRow("win slash is a name") << win << u"D:/Recipes/Project1.exe"_s << u"D:"_s;
    // With no separator and no colon there is no directory to give, and the result is empty.
    QTest::newRow("win no separator") << win << u"Project1.exe"_s << QString();
    QTest::newRow("win empty") << win << QString() << QString();

    const auto posix = PathStyle::Posix;
    QTest::newRow("posix folder") << posix << u"/opt/quelvaro/quelvaro"_s << u"/opt/quelvaro"_s;
    QTest::newRow("posix root") << posix << u"/quelvaro"_s << u"/"_s;
    QTest::newRow("posix doubled separator") << posix << u"/opt//quelvaro"_s << u"/opt//"_s;
    // The colon ends a drive name only in the Windows style; here it is an ordinary character.
    QTest::newRow("posix colon is a name") << posix << u"/opt/a:b/quelvaro"_s << u"/opt/a:b"_s;
    // The file is named "a\b", so the cut falls at the slash before it.
    QTest::newRow("posix backslash is a name") << posix << uR"(/opt/a\b)"_s << u"/opt"_s;
    // Characters with a meaning in URLs come through unchanged, as the result is a plain path.
    QTest::newRow("posix odd characters") << posix << u"/tmp/a b#%?药酒/quelvaro"_s << u"/tmp/a b#%?药酒"_s;
    QTest::newRow("posix no separator") << posix << u"quelvaro"_s << QString();
}

void tst_PagePath::exeDir()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, exe);
    QFETCH(QString, dir);
    QCOMPARE(ExeDir(exe, style), dir);
}

void tst_PagePath::pagePath_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("path");

    const auto win = PathStyle::Windows;
    QTest::newRow("win first") << win << uR"(D:\Recipes)"_s << 1 << uR"(D:\Recipes\txt\medic_wine1.html)"_s;
    QTest::newRow("win last") << win << uR"(D:\Recipes)"_s << 200 << uR"(D:\Recipes\txt\medic_wine200.html)"_s;
    // Page numbers are written without padding: 7, not 007.
    QTest::newRow("win no leading zero") << win << uR"(D:\Recipes)"_s << 7 << uR"(D:\Recipes\txt\medic_wine7.html)"_s;
    // The directory already ends in a separator, so no second one is added.
    QTest::newRow("win drive root") << win << uR"(C:\)"_s << 1 << uR"(C:\txt\medic_wine1.html)"_s;
    QTest::newRow("win share") << win << uR"(\\host\share\Recipes)"_s << 57
                               << uR"(\\host\share\Recipes\txt\medic_wine57.html)"_s;
    // An empty directory still gets the separator, which makes the path start at the root.
    QTest::newRow("win empty dir") << win << QString() << 3 << uR"(\txt\medic_wine3.html)"_s;

    const auto posix = PathStyle::Posix;
    QTest::newRow("posix first") << posix << u"/opt/quelvaro"_s << 1 << u"/opt/quelvaro/txt/medic_wine1.html"_s;
    QTest::newRow("posix last") << posix << u"/opt/quelvaro"_s << 200 << u"/opt/quelvaro/txt/medic_wine200.html"_s;
    // The root is its own trailing separator, so the path does not begin with two.
    QTest::newRow("posix root") << posix << u"/"_s << 57 << u"/txt/medic_wine57.html"_s;
}

void tst_PagePath::pagePath()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, dir);
    QFETCH(int, page);
    QFETCH(QString, path);
    QCOMPARE(RecipePagePath(dir, page, style), path);
    // The page lies directly in the folder of pages.
    const QChar separator = style == PathStyle::Windows ? u'\\' : u'/';
    // Cutting the path at its last separator must give the folder, which ties the two functions to
    // one another.
    QCOMPARE(RecipePageFolder(dir, style), path.left(path.lastIndexOf(separator)));
}

QTEST_APPLESS_MAIN(tst_PagePath)
#include "tst_pagepath.moc"
