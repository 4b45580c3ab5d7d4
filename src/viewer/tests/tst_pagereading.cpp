// The page's text as a screen reader reads it: its lines, its name, the reading position.
#include "guitestmain.h"
#include "pagereading.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using viewer::PageReading;

class tst_PageReading : public QObject
{
    Q_OBJECT

private slots:
    void linesOfThePage_data();
    void linesOfThePage();
    void readingPositionFollowsTheLines();
    void tabGoesOnIntoThePage();
};

void tst_PageReading::linesOfThePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("name");
    // As the engine gives a page's text: blank lines between blocks, spaces at the ends.
    QTest::newRow("recipe") << u"艾蒿酒方-（骨鲠）\n\n方名\t艾蒿酒方\n \n本版未收录此方的原文。\n"_s
                            << u"艾蒿酒方-（骨鲠）\n方名\t艾蒿酒方\n本版未收录此方的原文。"_s << u"艾蒿酒方-（骨鲠）"_s;
    QTest::newRow("a notice in the page's place")
        << u"The page cannot be shown."_s << u"The page cannot be shown."_s << u"The page cannot be shown."_s;
    QTest::newRow("nothing") << QString() << QString() << QString();
}

void tst_PageReading::linesOfThePage()
{
    QFETCH(QString, text);
    QFETCH(QString, lines);
    QFETCH(QString, name);
    PageReading reading;
    reading.setPageText(u"an earlier page\nwith two lines"_s);
    reading.moveCursor(QTextCursor::End);
    reading.setPageText(text);
    QCOMPARE(reading.toPlainText(), lines);
    QCOMPARE(reading.accessibleName(), name);
    // Read from the start.
    QCOMPARE(reading.textCursor().position(), 0);
    QVERIFY(reading.isReadOnly());
}

void tst_PageReading::readingPositionFollowsTheLines()
{
    PageReading reading;
    reading.resize(300, 200);
    reading.setPageText(u"one\ntwo\nthree\nfour\nfive"_s);
    QSignalSpy moved(&reading, &PageReading::readingMoved);
    QTest::keyClick(&reading, Qt::Key_Down);
    QTest::keyClick(&reading, Qt::Key_Down);
    QTest::keyClick(&reading, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&reading, Qt::Key_Home, Qt::ControlModifier);
    QList<qreal> fractions;
    for (const QList<QVariant> &move : std::as_const(moved))
        fractions.append(move.at(0).toReal());
    QCOMPARE(fractions, (QList<qreal>{0.25, 0.5, 1.0, 0.0}));
}

void tst_PageReading::tabGoesOnIntoThePage()
{
    // In the window: the page's text, the page (which the engine's widget stands for), another control.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *reading = new PageReading(&window);
    reading->setFocusPolicy(Qt::TabFocus);
    auto *other = new QLineEdit(&window);
    auto *page = new QLineEdit(&window);
    layout->addWidget(reading);
    layout->addWidget(other);
    layout->addWidget(page);
    reading->setNextStop(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    reading->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), reading);
    // The page comes next, wherever its widget stands in the focus chain.
    QTest::keyClick(reading, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page);
    // Without a page, the next control.
    reading->setNextStop(nullptr);
    reading->setFocus(Qt::TabFocusReason);
    QTest::keyClick(reading, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), other);
}

QUELVARO_GUI_TEST_MAIN(tst_PageReading)

#include "tst_pagereading.moc"
