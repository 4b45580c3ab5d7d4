// The page folder's boundary, on a real tree of files: names that stay inside, and names that lead out.
#include "pagefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using viewer::PageFolder;

// QTest calls initTestCase once, before the other slots, and fills each test's rows from the slot
// of the same name ending in _data. The tests share one tree and only read it, so a file added for
// one row is there for all of them.
class tst_PageFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageAddresses_data();
    void pageAddresses();
    void servedFiles_data();
    void servedFiles();
    void servedFromOtherFolders_data();
    void servedFromOtherFolders();

private:
    // Joins the name to the root without resolving links: at("pages") stays the link's own name,
    // which the rows about a linked page folder depend on.
    QString at(const QString &name) const { return m_root.filePath(name); }

    // Deletes the whole tree when the test object goes.
    QTemporaryDir m_root;
};

void tst_PageFolder::initTestCase()
{
    // root/txt holds the pages, some named as Windows tools name them; beside it, txt-other and
    // secret.txt, which no page may reach.
    QVERIFY(m_root.isValid());
    // txt-other begins with the same letters as txt, so a check that merely compared the start of
    // the path would let it through.
    for (const QString &folder : {u"txt/sub"_s, u"txt/Images"_s, u"txt/药酒 图片"_s, u"txt-other"_s, u"empty"_s})
        QVERIFY(QDir(m_root.path()).mkpath(folder));
    // The three twin names differ only in case, so the tree needs a file system that tells case
    // apart; elsewhere they would fall into one file.
    for (const QString &file : {u"txt/page.html"_s, u"txt/sub/page.html"_s, u"secret.txt"_s, u"txt-other/x.html"_s,
                                u"txt/Medic_Wine4.HTML"_s, u"txt/Images/Pic.PNG"_s, u"txt/药酒 图片/Leaf.Png"_s,
                                u"txt/twin.htm"_s, u"txt/TWIN.htm"_s, u"txt/Twin.htm"_s}) {
        // Opening for writing creates the file. It stays empty, as the tests compare names and
        // never contents.
        QFile f(at(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // QFile::link takes the target first and the link's name second.
    QVERIFY(QFile::link(at(u"secret.txt"_s), at(u"txt/escape.txt"_s)));
    // This link points at the parent of txt, so one name serves both ways: up/secret.txt leads
    // out, and up/txt/page.html leads out and back in.
    QVERIFY(QFile::link(m_root.path(), at(u"txt/up"_s)));
    QVERIFY(QFile::link(at(u"txt/page.html"_s), at(u"txt/same.html"_s)));
    // The page folder by another name.
    QVERIFY(QFile::link(at(u"txt"_s), at(u"pages"_s)));
}

void tst_PageFolder::pageAddresses_data()
{
    // A file's address, and the page address it is shown under (empty: the same as the file's).
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("page");

    const auto file = [this](const QString &name) { return QUrl::fromLocalFile(at(name)).toString(); };
    QTest::newRow("a page") << file(u"txt/page.html"_s) << u"quelvaro-page://pages/page.html"_s;
    QTest::newRow("a page below") << file(u"txt/sub/page.html"_s) << u"quelvaro-page://pages/sub/page.html"_s;
    // Here the link keeps its name; servedFiles expects the same address to give the link's
    // target, txt/page.html.
    QTest::newRow("a link within, as named") << file(u"txt/same.html"_s) << u"quelvaro-page://pages/same.html"_s;
    // The name holds a literal "%20", whose percent sign must itself be encoded as %25, giving
    // %2520; otherwise it would come back as a space. No such file is in the tree: the address is
    // made from the name alone.
    QTest::newRow("odd characters") << file(u"txt/a b#c?d%20e.html"_s)
                                    << u"quelvaro-page://pages/a%20b%23c%3Fd%2520e.html"_s;
    QTest::newRow("CJK") << file(u"txt/药酒.html"_s) << u"quelvaro-page://pages/%E8%8D%AF%E9%85%92.html"_s;
    QTest::newRow("an anchor") << file(u"txt/page.html"_s) + u"#part"_s << u"quelvaro-page://pages/page.html#part"_s;
    QTest::newRow("beside the folder") << file(u"secret.txt"_s) << QString();
    QTest::newRow("a folder whose name begins alike") << file(u"txt-other/x.html"_s) << QString();
    QTest::newRow("a web address") << u"http://127.0.0.1/txt/page.html"_s << QString();
}

void tst_PageFolder::pageAddresses()
{
    QFETCH(QString, file);
    QFETCH(QString, page);
    const PageFolder folder(at(u"txt"_s));
    const QUrl address = folder.pageAddress(QUrl(file));
    // An address that is no page of the folder must come back unchanged, so an empty column is
    // compared with the input itself.
    QCOMPARE(address.toString(QUrl::FullyEncoded), page.isEmpty() ? QUrl(file).toString(QUrl::FullyEncoded) : page);
    QCOMPARE(PageFolder::isPageAddress(address), !page.isEmpty());
    // And back, as the engine hands it on.
    QCOMPARE(folder.fileAddress(QUrl(address.toString(QUrl::FullyEncoded))), QUrl(file));
}

void tst_PageFolder::servedFiles_data()
{
    // A page address, and the file served for it (empty: none).
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("served");

    QTest::newRow("a page") << u"quelvaro-page://pages/page.html"_s << u"txt/page.html"_s;
    QTest::newRow("the folder itself") << u"quelvaro-page://pages/"_s << u"txt"_s;
    QTest::newRow("a page below") << u"quelvaro-page://pages/sub/page.html"_s << u"txt/sub/page.html"_s;
    // A missing file inside the folder still gets its name; finding it missing is left to whoever
    // opens it.
    QTest::newRow("a missing page") << u"quelvaro-page://pages/missing.html"_s << u"txt/missing.html"_s;
    QTest::newRow("a link within") << u"quelvaro-page://pages/same.html"_s << u"txt/page.html"_s;
    // What counts is where the path ends, not that it passed outside on the way.
    QTest::newRow("back in through a linked folder")
        << u"quelvaro-page://pages/up/txt/page.html"_s << u"txt/page.html"_s;
    // QUrl keeps the ".." when it parses the text, so the folder has to deal with it.
    QTest::newRow(".. left in") << u"quelvaro-page://pages/../secret.txt"_s << QString();
    QTest::newRow("encoded slashes") << u"quelvaro-page://pages/..%2F..%2Fsecret.txt"_s << QString();
    // Decodes to ../secret.txt, a file that does exist, so the empty result is a refusal and not a
    // failed lookup.
    QTest::newRow("encoded .. and slashes") << u"quelvaro-page://pages/%2E%2E%2Fsecret.txt"_s << QString();
    QTest::newRow("a link out") << u"quelvaro-page://pages/escape.txt"_s << QString();
    QTest::newRow("through a linked folder") << u"quelvaro-page://pages/up/secret.txt"_s << QString();
    // The file does not exist, so it has no canonical path to judge by; the refusal has to come
    // from where its folder really lies.
    QTest::newRow("a missing file through a linked folder") << u"quelvaro-page://pages/up/missing.txt"_s << QString();
    QTest::newRow("a folder whose name begins alike")
        << u"quelvaro-page://pages/..%2Ftxt-other%2Fx.html"_s << QString();
    QTest::newRow("the system's files") << u"quelvaro-page://pages/..%2F..%2F..%2F..%2F..%2Fetc%2Fpasswd"_s
                                        << QString();
    QTest::newRow("another host") << u"quelvaro-page://other/page.html"_s << QString();
    QTest::newRow("a file's own address") << QUrl::fromLocalFile(at(u"txt/page.html"_s)).toString() << QString();
    QTest::newRow("a web address") << u"http://127.0.0.1/txt/page.html"_s << QString();
    QTest::newRow("not an address") << QString() << QString();

    // Names as a page set made on Windows writes them: whatever their case, and "\" for "/".
    QTest::newRow("a page of another case") << u"quelvaro-page://pages/medic_wine4.html"_s << u"txt/Medic_Wine4.HTML"_s;
    QTest::newRow("each part of another case") << u"quelvaro-page://pages/IMAGES/pic.png"_s << u"txt/Images/Pic.PNG"_s;
    QTest::newRow("backslashes") << u"quelvaro-page://pages/images%5CPIC.png"_s << u"txt/Images/Pic.PNG"_s;
    // Reads as sub/../Page.HTML, which stays inside: a ".." is refused only when it climbs out of
    // the folder.
    QTest::newRow("backslash and ..") << u"quelvaro-page://pages/sub%5C..%5CPage.HTML"_s << u"txt/page.html"_s;
    QTest::newRow("CJK and a space") << u"quelvaro-page://pages/%E8%8D%AF%E9%85%92%20%E5%9B%BE%E7%89%87/leaf.PNG"_s
                                     << u"txt/药酒 图片/Leaf.Png"_s;
    QTest::newRow("the exact name first") << u"quelvaro-page://pages/twin.htm"_s << u"txt/twin.htm"_s;
    QTest::newRow("the exact name first, again") << u"quelvaro-page://pages/Twin.htm"_s << u"txt/Twin.htm"_s;
    // No exact match, so the order decides: capitals come before small letters, which puts TWIN
    // before Twin and Twin before twin.
    QTest::newRow("else the first in code-point order") << u"quelvaro-page://pages/tWIN.htm"_s << u"txt/TWIN.htm"_s;
    QTest::newRow("a missing page of any case")
        << u"quelvaro-page://pages/Images/Missing.png"_s << u"txt/Images/Missing.png"_s;
    // And out of the folder only by one of them: refused as before.
    QTest::newRow("a link out, of another case") << u"quelvaro-page://pages/ESCAPE.TXT"_s << QString();
    QTest::newRow("through a linked folder of another case") << u"quelvaro-page://pages/UP/secret.txt"_s << QString();
    // With "txt" in its exact case this path is served, as above. TXT could only be matched by
    // searching the folder that up leads to, which lies outside.
    QTest::newRow("back in through a linked folder of another case")
        << u"quelvaro-page://pages/up/TXT/page.html"_s << QString();
    QTest::newRow("backslashes and ..") << u"quelvaro-page://pages/..%5Csecret.txt"_s << QString();
    // The first ".." undoes sub, the second leaves the folder.
    QTest::newRow("backslashes below and ..") << u"quelvaro-page://pages/sub%5C..%5C..%5Csecret.txt"_s << QString();
    QTest::newRow("a folder beginning alike, of another case")
        << u"quelvaro-page://pages/..%5CTXT-OTHER%5Cx.html"_s << QString();
}

void tst_PageFolder::servedFiles()
{
    QFETCH(QString, address);
    QFETCH(QString, served);
    const QString file = PageFolder(at(u"txt"_s)).servedFile(QUrl(address));
    // Served paths have their links resolved, so the root is made canonical too, in case the
    // temporary folder is itself reached through a link. Only the root is: canonicalFilePath gives
    // an empty text for a missing file, and some rows name one.
    QCOMPARE(file, served.isEmpty() ? QString() : QDir(QFileInfo(m_root.path()).canonicalFilePath()).filePath(served));
}

void tst_PageFolder::servedFromOtherFolders_data()
{
    // The page folder by its name below the test's folder (null: the folder that holds nothing), a page
    // address, and the file served for it (empty: none).
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("served");

    // A folder reached through a link serves what its real folder holds, and nothing beside it.
    QTest::newRow("through a link") << u"pages"_s << u"quelvaro-page://pages/sub/page.html"_s << u"txt/sub/page.html"_s;
    QTest::newRow("through a link, of another case")
        << u"pages"_s << u"quelvaro-page://pages/SUB/Page.HTML"_s << u"txt/sub/page.html"_s;
    QTest::newRow("through a link, beside it") << u"pages"_s << u"quelvaro-page://pages/..%2Fsecret.txt"_s << QString();
    // A folder that is missing or empty serves names for what would be in it, which its reader finds
    // missing, and nothing beside it.
    QTest::newRow("missing") << u"gone/txt"_s << u"quelvaro-page://pages/page.html"_s << u"gone/txt/page.html"_s;
    QTest::newRow("missing, beside it") << u"gone/txt"_s << u"quelvaro-page://pages/..%2Fsecret.txt"_s << QString();
    // Two steps up from gone/txt is the root, so this names the real txt/page.html, which is still
    // outside this page folder.
    QTest::newRow("missing, back to the pages")
        << u"gone/txt"_s << u"quelvaro-page://pages/..%2F..%2Ftxt%2Fpage.html"_s << QString();
    // With nothing to match, the name keeps the case it was asked for in.
    QTest::newRow("empty") << u"empty"_s << u"quelvaro-page://pages/Page.html"_s << u"empty/Page.html"_s;
    QTest::newRow("empty, beside it") << u"empty"_s << u"quelvaro-page://pages/..%5Csecret.txt"_s << QString();
    QTest::newRow("none") << QString() << u"quelvaro-page://pages/page.html"_s << QString();
    QTest::newRow("none, its root") << QString() << u"quelvaro-page://pages/"_s << QString();
}

void tst_PageFolder::servedFromOtherFolders()
{
    QFETCH(QString, folder);
    QFETCH(QString, address);
    QFETCH(QString, served);
    // The null must be told apart here: at() of a null name gives the root itself, not a folder
    // that holds nothing.
    const PageFolder pages = folder.isNull() ? PageFolder() : PageFolder(at(folder));
    const QString file = pages.servedFile(QUrl(address));
    QCOMPARE(file, served.isEmpty() ? QString() : QDir(QFileInfo(m_root.path()).canonicalFilePath()).filePath(served));
}

// Runs without an application object, so nothing tested here may count on an event loop.
QTEST_APPLESS_MAIN(tst_PageFolder)
#include "tst_pagefolder.moc"
