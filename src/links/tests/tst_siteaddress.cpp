#include "links/siteaddress.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_SiteAddress : public QObject
{
    Q_OBJECT

private slots:
    void compose_data();
    void compose();
    void bothAddressesUseTheOneRoot();
};

void tst_SiteAddress::compose_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("address");

    const QString root = u"http://www.talvenor.example/"_s;
    const QString update = links::UpdatePageTail.toString();
    const QString promo = links::PromoLinkTail.toString();
    QTest::newRow("update page") << root << update << u"Ormelvix"_s << u"1.0.20131109"_s
                                 << u"http://www.talvenor.example/?qq=Ormelvix1.0.20131109"_s;
    QTest::newRow("promotional link") << root << promo << u"Ormelvix"_s << u"1.0.20131109"_s
                                      << u"http://www.talvenor.example/Links/Go.asp?ID=Mg&qq=Ormelvix1.0.20131109"_s;
    QTest::newRow("empty version") << root << update << u"Ormelvix"_s << QString()
                                   << u"http://www.talvenor.example/?qq=Ormelvix"_s;
    QTest::newRow("empty code") << root << update << QString() << u"1.0.20131109"_s
                                << u"http://www.talvenor.example/?qq=1.0.20131109"_s;
    QTest::newRow("space, & and # pass unchanged")
        << root << promo << u"Ormelvix"_s << u"1.0 beta&x=1#top"_s
        << u"http://www.talvenor.example/Links/Go.asp?ID=Mg&qq=Ormelvix1.0 beta&x=1#top"_s;
    QTest::newRow("non-ASCII passes unchanged")
        << root << update << u"Ormelvix"_s << u"版本二"_s << u"http://www.talvenor.example/?qq=Ormelvix版本二"_s;
    QTest::newRow("all empty") << QString() << QString() << QString() << QString() << QString();
}

void tst_SiteAddress::compose()
{
    QFETCH(QString, root);
    QFETCH(QString, tail);
    QFETCH(QString, code);
    QFETCH(QString, version);
    QFETCH(QString, address);
    QCOMPARE(links::ComposeSiteAddress(root, tail, code, version), address);
}

void tst_SiteAddress::bothAddressesUseTheOneRoot()
{
    const QString root = links::SiteBaseUrl();
    QVERIFY(root.startsWith(u"http://") && root.endsWith(u'/'));
    QCOMPARE(links::UpdatePageUrl(u"Ormelvix", u"1.0.20131109"), root + u"?qq=Ormelvix1.0.20131109"_s);
    QCOMPARE(links::PromoLinkUrl(u"Ormelvix", u"1.0.20131109"), root + u"Links/Go.asp?ID=Mg&qq=Ormelvix1.0.20131109"_s);
}

QTEST_APPLESS_MAIN(tst_SiteAddress)
#include "tst_siteaddress.moc"
