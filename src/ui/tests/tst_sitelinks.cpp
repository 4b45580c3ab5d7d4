// The update button and the promotional link hand the site's addresses to the opener.
#include "core/application.h"
#include "designvalues.h"
#include "guitestmain.h"
#include "linklabel.h"
#include "links/siteaddress.h"
#include "platform/fonts.h"
#include "ui/unit1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The window gets a recording opener in place of its own, so a click leaves an entry in
// m_handedOver and the tests compare address and owner with what they expect. One window serves
// all the tests; init() puts back the state they change.
class tst_SiteLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void clicksHandOverTheAddress_data();
    void clicksHandOverTheAddress();
    void focusedButtonPressedFromTheKeyboard_data();
    void focusedButtonPressedFromTheKeyboard();
    void versionIsReadAtEachClick_data();
    void versionIsReadAtEachClick();
    void labelIsForTheMouseOnly();

private:
    // One call of the opener. The owner is just the pointer that was passed, kept for comparison
    // with Form1.
    struct HandOver
    {
        QString address;
        QWidget *owner;
    };
    QList<HandOver> m_handedOver;
    QPushButton *m_button = nullptr;
    ui::LinkLabel *m_label = nullptr;
    QLineEdit *m_version = nullptr;
};

void tst_SiteLinks::initTestCase()
{
    core::Application::instance()->CreateForm(Form1);
    // The opener captures this and is set before the first click, so no test opens a real address.
    Form1->setAddressOpener([this](const QString &address, QWidget *owner) { m_handedOver.append({address, owner}); });
    m_button = Form1->findChild<QPushButton *>(u"Button2"_s);
    m_label = Form1->findChild<ui::LinkLabel *>(u"Label1"_s);
    m_version = Form1->findChild<QLineEdit *>(u"Edit_SoftVer"_s);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void tst_SiteLinks::init()
{
    m_handedOver.clear();
    // versionIsReadAtEachClick overwrites the field, and the fixed address tails in the other
    // tests hold only for the design's version text.
    m_version->setText(design::VersionText.toString());
}

void tst_SiteLinks::clicksHandOverTheAddress_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("address");
    const QString root = links::SiteBaseUrl();
    QTest::newRow("update button") << u"Button2"_s << 1 << root + design::UpdatePageTail;
    QTest::newRow("promotional link") << u"Label1"_s << 1 << root + design::PromoLinkTail;
    // Repeated clicks are not merged: two clicks on the button must leave two entries with the
    // same address.
    QTest::newRow("two clicks, two hand-overs") << u"Button2"_s << 2 << root + design::UpdatePageTail;
}

void tst_SiteLinks::clicksHandOverTheAddress()
{
    QFETCH(QString, control);
    QFETCH(int, clicks);
    QFETCH(QString, address);
    // The row names the control, so one body serves both the button and the label. A misspelt name
    // gives null and stops at the check below.
    auto *target = Form1->findChild<QWidget *>(control);
    QVERIFY(target);
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QCOMPARE(m_handedOver.size(), clicks);
    for (const HandOver &handOver : std::as_const(m_handedOver)) {
        QCOMPARE(handOver.address, address);
        QCOMPARE(handOver.owner, Form1);
    }
}

void tst_SiteLinks::focusedButtonPressedFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

void tst_SiteLinks::focusedButtonPressedFromTheKeyboard()
{
    QFETCH(int, key);
    // The key goes to the button itself, with the focus set as if by Tab. keyClick sends press and
    // release, and the pair must count as one hand-over.
    m_button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m_button, Qt::Key(key));
    QCOMPARE(m_handedOver.size(), 1);
    QCOMPARE(m_handedOver.first().address, links::SiteBaseUrl() + design::UpdatePageTail);
}

void tst_SiteLinks::versionIsReadAtEachClick_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("query");
    // The expected address is the site's root, then "?qq=", the product code and the field's text
    // with nothing between them. The text is not percent-encoded, so "2 b&c#d" must come out
    // character for character.
    const QString query = u"?qq="_s + design::ProductCode;
    QTest::newRow("a new version") << u"2.0"_s << query + u"2.0";
    QTest::newRow("empty: the code alone") << QString() << query;
    QTest::newRow("space, & and # unchanged") << u"2 b&c#d"_s << query + u"2 b&c#d";
}

void tst_SiteLinks::versionIsReadAtEachClick()
{
    QFETCH(QString, version);
    QFETCH(QString, query);
    // The field changes long after the window was built. An address put together at start-up would
    // still carry the design's version and fail here.
    m_version->setText(version);
    QTest::mouseClick(m_button, Qt::LeftButton);
    QCOMPARE(m_handedOver.size(), 1);
    QCOMPARE(m_handedOver.first().address, links::SiteBaseUrl() + query);
}

void tst_SiteLinks::labelIsForTheMouseOnly()
{
    QCOMPARE(m_label->focusPolicy(), Qt::NoFocus);
    m_button->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(m_label, Qt::LeftButton, {}, m_label->rect().center());
    // Clicking the label must leave the focus where it was, on the button.
    QCOMPARE(QApplication::focusWidget(), m_button);
    // Pressed on the label, let go beside it: no click.
    QTest::mousePress(m_label, Qt::LeftButton, {}, m_label->rect().center());
    // The release point lies 20 pixels beyond the label's bottom right corner, so press and
    // release do not both fall on it.
    QTest::mouseRelease(m_label, Qt::LeftButton, {}, m_label->rect().bottomRight() + QPoint(20, 20));
    // And another button is no click either.
    QTest::mouseClick(m_label, Qt::RightButton, {}, m_label->rect().center());
    // The one entry comes from the plain left click at the start; the release outside and the
    // right click must add nothing.
    QCOMPARE(m_handedOver.size(), 1);
}

QUELVARO_GUI_TEST_MAIN(tst_SiteLinks)

#include "tst_sitelinks.moc"
