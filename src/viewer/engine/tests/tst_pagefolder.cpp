// The page folder's boundary, on a real tree of files: names that stay inside, and names that lead out.
#include "pagefolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using viewer::PageFolder;

class tst_PageFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void contains_data();
    void contains();
    void folderThroughALink();
    void folderThatHoldsNothing();

private:
    QString at(const QString &name) const { return m_root.filePath(name); }

    QTemporaryDir m_root;
};

void tst_PageFolder::initTestCase()
{
    // root/txt holds the pages; beside it, txt-other and secret.txt, which no page may reach.
    QVERIFY(m_root.isValid());
    QVERIFY(QDir(m_root.path()).mkpath(u"txt/sub"_s) && QDir(m_root.path()).mkpath(u"txt-other"_s));
    for (const QString &file : {u"txt/page.html"_s, u"txt/sub/page.html"_s, u"secret.txt"_s, u"txt-other/x.html"_s}) {
        QFile f(at(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(at(u"secret.txt"_s), at(u"txt/escape.txt"_s)));
    QVERIFY(QFile::link(m_root.path(), at(u"txt/up"_s)));
    QVERIFY(QFile::link(at(u"txt/page.html"_s), at(u"txt/same.html"_s)));
}

void tst_PageFolder::contains_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("inside");

    const auto file = [this](const QString &name) { return QUrl::fromLocalFile(at(name)).toString(); };
    QTest::newRow("a page") << file(u"txt/page.html"_s) << true;
    QTest::newRow("a page below") << file(u"txt/sub/page.html"_s) << true;
    QTest::newRow("the folder itself") << file(u"txt"_s) << true;
    QTest::newRow("a missing page") << file(u"txt/missing.html"_s) << true;
    QTest::newRow("a link within") << file(u"txt/same.html"_s) << true;
    QTest::newRow("beside the folder") << file(u"secret.txt"_s) << false;
    QTest::newRow("the folder above") << file(QString()) << false;
    QTest::newRow("a folder whose name begins alike") << file(u"txt-other/x.html"_s) << false;
    QTest::newRow("..") << file(u"txt/../secret.txt"_s) << false;
    QTest::newRow("encoded ..") << file(u"txt"_s) + u"/%2E%2E/secret.txt"_s << false;
    QTest::newRow("a link out") << file(u"txt/escape.txt"_s) << false;
    QTest::newRow("through a linked folder") << file(u"txt/up/secret.txt"_s) << false;
    QTest::newRow("a missing file through a linked folder") << file(u"txt/up/missing.txt"_s) << false;
    QTest::newRow("back in through a linked folder") << file(u"txt/up/txt/page.html"_s) << true;
    QTest::newRow("the system's files") << u"file:///etc/passwd"_s << false;
    QTest::newRow("a web address") << u"http://127.0.0.1/txt/page.html"_s << false;
    QTest::newRow("not an address") << QString() << false;
}

void tst_PageFolder::contains()
{
    QFETCH(QString, address);
    QFETCH(bool, inside);
    QCOMPARE(PageFolder(at(u"txt"_s)).contains(QUrl(address)), inside);
}

void tst_PageFolder::folderThroughALink()
{
    // A folder reached through a link holds what its real folder holds, by either name.
    QVERIFY(QFile::link(at(u"txt"_s), at(u"pages"_s)));
    const PageFolder folder(at(u"pages"_s));
    QVERIFY(folder.contains(QUrl::fromLocalFile(at(u"pages/page.html"_s))));
    QVERIFY(folder.contains(QUrl::fromLocalFile(at(u"txt/page.html"_s))));
    QVERIFY(!folder.contains(QUrl::fromLocalFile(at(u"secret.txt"_s))));
}

void tst_PageFolder::folderThatHoldsNothing()
{
    QVERIFY(!PageFolder().contains(QUrl::fromLocalFile(at(u"txt/page.html"_s))));
    QVERIFY(!PageFolder(QString()).contains(QUrl::fromLocalFile(u"/"_s)));
    // A missing folder holds what would be in it, and nothing beside it.
    const PageFolder missing(at(u"gone/txt"_s));
    QVERIFY(missing.contains(QUrl::fromLocalFile(at(u"gone/txt/page.html"_s))));
    QVERIFY(!missing.contains(QUrl::fromLocalFile(at(u"gone/secret.txt"_s))));
}

QTEST_APPLESS_MAIN(tst_PageFolder)
#include "tst_pagefolder.moc"
