// Selecting a title shows its page: the list's clicks, keys and type-ahead, through the window's
// handler, into a real page view. The pages are the built ones, in txt/ beside this test.
#include "core/application.h"
#include "freshform.h"
#include "guitestmain.h"
#include "listbox.h"
#include "platform/executable.h"
#include "platform/fonts.h"
#include "ui/unit1.h"
#include "viewer/webbrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

// The tests share one window, except for the one that needs a fresh list, so the selection and the
// shown page carry over from test to test. A test that depends on a starting title therefore
// clicks it first, and makes its signal spy after that click so that the click is not counted.
// List positions count from 0 and pages from 1: position 11 shows page 12.
class tst_Selection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void clickShowsPage_data();
    void clickShowsPage();
    void clickOnSelectedTitleShowsItAgain();
    void navigationKeys_data();
    void navigationKeys();
    void homeSelectsTheFirstTitleFromNoSelection();
    void heldDownKeyEndsOnLastPage();
    void programChangesRaiseNothing();
    void doubleClickRaisesOnce();
    void clickBesideTitlesKeepsSelection();
    void typeAhead_data();
    void typeAhead();
    void backspaceShowsPageOneAgain();
    void inputMethodCommitGoesThroughTypeAhead();

private:
    QUrl page(int number) const;
    void clickTitle(int position, Qt::MouseButton button = Qt::LeftButton);
    bool shows(int pageNumber);
    void typeCharacter(const QString &character);

    ui::ListBox *m_list = nullptr;
    viewer::WebBrowser *m_browser = nullptr;
    qint64 m_now = 0;
};

void tst_Selection::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QFileInfo(platform::ExeName()).dir().filePath(u"txt/medic_wine200.html"_s)),
             "the built pages belong in txt/ beside the test");
    // The form has to be created before its children can be looked up through Form1.
    core::Application::instance()->CreateForm(Form1);
    m_list = Form1->findChild<ui::ListBox *>(u"ListBox1"_s);
    m_browser = Form1->findChild<viewer::WebBrowser *>(u"WebBrowser1"_s);
    // Type-ahead reads m_now instead of real time, so a test sets the pause between two characters
    // exactly and without waiting.
    m_list->setTypeAheadClock([this] { return m_now; });
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // shows() reads the address from the engine's view inside the browser, so no test may start
    // before the engine is there. If a check in this function fails, QtTest skips the tests.
    QTRY_VERIFY(m_browser->hasEngine());
}

// QtTest calls this before each data row as well, so text typed in one row is too old to be
// continued in the next.
void tst_Selection::init()
{
    m_list->setFocus();
    m_now += 10000; // a pause before every test
}

QUrl tst_Selection::page(int number) const
{
    return QUrl::fromLocalFile(QFileInfo(platform::ExeName()).dir().filePath(u"txt/medic_wine%1.html"_s.arg(number)));
}

// Polls until both addresses agree and returns false after ten seconds, so callers have to check
// the result. Both are compared so that the page has to have reached the engine and not just the
// wrapper around it.
bool tst_Selection::shows(int pageNumber)
{
    return QTest::qWaitFor(
        [&] {
            // The engine's own view holds the page under an address of its own, by the file's name.
            return m_browser->url() == page(pageNumber)
                   && m_browser->findChild<QWebEngineView *>()->url().fileName() == page(pageNumber).fileName();
        },
        10000);
}

void tst_Selection::clickTitle(int position, Qt::MouseButton button)
{
    // Scrolling comes first because visualItemRect gives viewport coordinates: for a title out of
    // view, such as position 199 in a list standing at its top, the click would land outside the
    // viewport.
    m_list->scrollToItem(m_list->item(position));
    QTest::mouseClick(m_list->viewport(), button, {}, m_list->visualItemRect(m_list->item(position)).center());
}

// The character travels as the text of the key event and the key code stays unknown, so what the
// list does with it rests on the text alone. This holds for "\b" and "\r" too.
void tst_Selection::typeCharacter(const QString &character)
{
    QTest::sendKeyEvent(QTest::Click, m_list, Qt::Key_unknown, character, Qt::NoModifier);
}

void tst_Selection::clickShowsPage_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("first") << 0;
    QTest::newRow("twelfth") << 11;
    QTest::newRow("last") << 199;
}

void tst_Selection::clickShowsPage()
{
    QFETCH(int, position);
    QSignalSpy clicks(m_list, &ui::ListBox::OnClick);
    QSignalSpy loads(m_browser, &viewer::WebBrowser::loadFinished);
    clickTitle(position);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(m_list->ItemIndex(), position);
    QVERIFY(shows(position + 1));
    // The two arguments of loadFinished are the address and whether loading succeeded. The last
    // signal is the one that counts, as a load from an earlier test may still finish here; the
    // isEmpty test guards last(), which needs a non-empty list.
    QTRY_VERIFY(!loads.isEmpty() && loads.last().at(0).toUrl() == page(position + 1) && loads.last().at(1).toBool());
}

void tst_Selection::clickOnSelectedTitleShowsItAgain()
{
    clickTitle(3);
    QVERIFY(shows(4));
    QSignalSpy clicks(m_list, &ui::ListBox::OnClick);
    // The selection does not change on this second click, yet the list must raise OnClick again. A
    // handler tied to selection changes would stay silent here.
    clickTitle(3);
    QCOMPARE(clicks.size(), 1);
}

void tst_Selection::navigationKeys_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("Down from 11") << 10 << int(Qt::Key_Down) << 11;
    QTest::newRow("Up") << 10 << int(Qt::Key_Up) << 9;
    QTest::newRow("Home") << 10 << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << 10 << int(Qt::Key_End) << 199;
    // A page is the lines that fit the list; Page Down moves on by all of them but the one it stands on.
    const int pageLines = m_list->viewport()->height() / m_list->ItemHeight();
    // If 20 whole lines fit, the key goes from position 10 to 10 + 20 - 1 = 29. The list can be
    // measured here because initTestCase, which shows the window, runs before the data slots.
    QTest::newRow("Page Down") << 10 << int(Qt::Key_PageDown) << 10 + pageLines - 1;
}

void tst_Selection::navigationKeys()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    clickTitle(from);
    QVERIFY(shows(from + 1));
    QSignalSpy clicks(m_list, &ui::ListBox::OnClick);
    QTest::keyClick(m_list, Qt::Key(key));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(m_list->ItemIndex(), to);
    QVERIFY(shows(to + 1));
}

void tst_Selection::homeSelectsTheFirstTitleFromNoSelection()
{
    // A fresh window: the list has the focus on its first line, and nothing is selected.
    const FreshForm fresh;
    auto *list = fresh->findChild<ui::ListBox *>(u"ListBox1"_s);
    fresh->show();
    QVERIFY(QTest::qWaitForWindowActive(fresh.get()));
    list->setFocus(Qt::TabFocusReason);
    // Taking the focus must not select anything by itself. Home then has to select the line the
    // list already stands on, so a test for a changed line would not be enough.
    QCOMPARE(list->ItemIndex(), -1);
    QSignalSpy clicks(list, &ui::ListBox::OnClick);
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->ItemIndex(), 0);
    QCOMPARE(clicks.size(), 1);
}

void tst_Selection::heldDownKeyEndsOnLastPage()
{
    clickTitle(0);
    QSignalSpy clicks(m_list, &ui::ListBox::OnClick);
    // Press 0 is the real one and the other 39 are marked as auto-repeat, with a single release at
    // the end. Each press moves one title and raises one click, so 40 presses from position 0 end
    // at position 40, which is page 41.
    for (int step = 0; step < 40; ++step)
        QTest::sendKeyEvent(QTest::Press, m_list, Qt::Key_Down, QString(), Qt::NoModifier, step > 0);
    QTest::sendKeyEvent(QTest::Release, m_list, Qt::Key_Down, QString(), Qt::NoModifier);
    QCOMPARE(clicks.size(), 40);
    QVERIFY(shows(41));
}

void tst_Selection::programChangesRaiseNothing()
{
    clickTitle(5);
    QVERIFY(shows(6));
    QSignalSpy clicks(m_list, &ui::ListBox::OnClick);
    m_list->setCurrentRow(50);
    m_list->clearSelection();
    m_list->setCurrentRow(60);
    QCOMPARE(clicks.size(), 0);
    // A page change started by mistake would arrive later through the event loop, so it gets 200
    // ms to show before the address is compared.
    QTest::qWait(200);
    QCOMPARE(m_browser->url(), page(6));
}

void tst_Selection::doubleClickRaisesOnce()
{
    m_list->scrollToItem(m_list->item(20));
    QSignalSpy clicks(m_list, &ui::ListBox::OnClick);
    // The simulated double click contains two presses on the title; only one of them may raise
    // OnClick.
    QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, m_list->visualItemRect(m_list->item(20)).center());
    QCOMPARE(clicks.size(), 1);
    QVERIFY(shows(21));
}

void tst_Selection::clickBesideTitlesKeepsSelection()
{
    clickTitle(2);
    QSignalSpy clicks(m_list, &ui::ListBox::OnClick);
    // Another button, or Ctrl on the selected title, would take the selection away in a plain list.
    clickTitle(7, Qt::RightButton);
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      m_list->visualItemRect(m_list->item(2)).center());
    QCOMPARE(m_list->ItemIndex(), 2);
    QCOMPARE(clicks.size(), 1); // the Ctrl click on the selected title
}

void tst_Selection::typeAhead_data()
{
    // Characters with the milliseconds since the previous one, typed with page 101 showing; the page
    // shown at the end, and how many times the list raised its click.
    QTest::addColumn<QStringList>("characters");
    QTest::addColumn<QList<int>>("gaps");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("raised");
    QTest::newRow("白 shows page 18") << QStringList{u"白"_s} << QList<int>{1000} << 18 << 1;
    // Both characters raise a click: 白 alone selects page 18, then 白术, typed within the time
    // limit, narrows to page 28.
    QTest::newRow("白 then 术 shows page 28") << QStringList{u"白"_s, u"术"_s} << QList<int>{1000, 200} << 28 << 2;
    QTest::newRow("a Latin letter changes nothing") << QStringList{u"q"_s} << QList<int>{1000} << 101 << 0;
    // Enter spoils the search that follows it closely: 白 after 100 ms finds nothing, though by
    // itself it shows page 18.
    QTest::newRow("after Enter nothing matches") << QStringList{u"\r"_s, u"白"_s} << QList<int>{1000, 100} << 101 << 0;
    QTest::newRow("Backspace after a pause shows page 1") << QStringList{u"\b"_s} << QList<int>{1000} << 1 << 1;
}

void tst_Selection::typeAhead()
{
    QFETCH(QStringList, characters);
    QFETCH(QList<int>, gaps);
    QFETCH(int, shown);
    QFETCH(int, raised);

    // Page 101 is the starting point because no matching row leads to it, so a row that expects
    // 101 proves that nothing moved.
    clickTitle(100);
    QVERIFY(shows(101));
    QSignalSpy clicks(m_list, &ui::ListBox::OnClick);
    for (qsizetype i = 0; i < characters.size(); ++i) {
        // The clock has to move before the character is sent, since the list handles the event,
        // and reads the time, during that call.
        m_now += gaps.at(i);
        typeCharacter(characters.at(i));
    }
    QCOMPARE(clicks.size(), raised);
    QVERIFY(shows(shown));
    QCOMPARE(m_list->ItemIndex(), shown - 1);
}

void tst_Selection::backspaceShowsPageOneAgain()
{
    // Also when title 1 is selected already.
    clickTitle(0);
    QVERIFY(shows(1));
    QSignalSpy clicks(m_list, &ui::ListBox::OnClick);
    m_now += 1000;
    typeCharacter(u"\b"_s);
    // The index was 0 before the key and stays 0, so the click count is what shows that Backspace
    // selected the title again.
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(m_list->ItemIndex(), 0);
}

void tst_Selection::inputMethodCommitGoesThroughTypeAhead()
{
    QInputMethodEvent commit;
    // An input method can deliver several characters in one event. The result must be the same as
    // for typing 白 and 术 one after the other: page 28, position 27.
    commit.setCommitString(u"白术"_s);
    QCoreApplication::sendEvent(m_list, &commit);
    QVERIFY(shows(28));
    QCOMPARE(m_list->ItemIndex(), 27);
}

QUELVARO_GUI_TEST_MAIN(tst_Selection)

#include "tst_selection.moc"
