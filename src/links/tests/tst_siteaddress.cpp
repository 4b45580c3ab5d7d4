#include "designvalues.h"
#include "links/siteaddress.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_SiteAddress : public QObject
{
    Q_OBJECT

private slots:
    void designsWorkedExample();
    void nothingIsEncoded_data();
    void nothingIsEncoded();
};

void tst_SiteAddress::designsWorkedExample()
{
    // The root is a setting; what follows it is the design's.
    const QString root = links::SiteBaseUrl();
    QVERIFY(root.startsWith(u"http://") && root.endsWith(u'/'));
    QCOMPARE(links::UpdatePageUrl(design::ProductCode, design::VersionText), root + design::UpdatePageTail);
    QCOMPARE(links::PromoLinkUrl(design::ProductCode, design::VersionText), root + design::PromoLinkTail);
}

void tst_SiteAddress::nothingIsEncoded_data()
{
    // A version text that an address would escape, encode or cut goes into the query as it is.
    QTest::addColumn<QString>("version");
    QTest::newRow("space, & and #") << u"1.0 beta&x=1#top"_s;
    QTest::newRow("percent signs") << u"100%25%"_s;
    QTest::newRow("non-ASCII") << u"版本二"_s;
    QTest::newRow("slashes and a query") << u"/../?a=b"_s;
    QTest::newRow("empty: the code alone") << QString();
}

void tst_SiteAddress::nothingIsEncoded()
{
    QFETCH(QString, version);
    const QString code = design::ProductCode.toString();
    QCOMPARE(links::UpdatePageUrl(code, version), links::SiteBaseUrl() + u"?qq=" + code + version);
    QCOMPARE(links::PromoLinkUrl(code, version), links::SiteBaseUrl() + u"Links/Go.asp?ID=Mg&qq=" + code + version);
}

QTEST_APPLESS_MAIN(tst_SiteAddress)
#include "tst_siteaddress.moc"
