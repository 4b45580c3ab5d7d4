// Selecting a title in the real program shows its page: real clicks and typed keys under X.
#include "accessibility.h"
#include "input.h"
#include "mainwindow.h"
#include "pageshown.h"
#include "program.h"
#include "programcopy.h"
#include "screen.h"
#include "tools.h"
#include "window.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desktop;

class tst_Viewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clickShowsPage();
    void downKeyShowsNextPage();
    void heldDownKeyEndsOnLastPageAsked();
    void typedCharactersFindTitles();
    void latinLetterChangesNothing();
    void builtPageNextToItsTitle();
    void windowsPageSetShows();
    void startsShowsAndEndsQuietly();
    void pageProcessIsSandboxed();

private:
    // Which colour page the view shows, waiting for it to become `expected`; 0 when none.
    int shownPage(int expected);

    std::unique_ptr<ProgramCopy> m_copy;
    std::unique_ptr<Program> m_program;
    std::unique_ptr<AccessibleControls> m_controls;
    MainWindow m_main;
};

void tst_Viewer::initTestCase()
{
    QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));
    mapCharacters(u"白术"_s);
}

void tst_Viewer::init()
{
    // An awkward folder name on the way: the pages must be found all the same.
    m_copy = std::make_unique<ProgramCopy>(u"药酒 a#b%c?d"_s);
    QVERIFY(m_copy->isValid());
    m_copy->writeColourPages();
    m_program = std::make_unique<Program>(withAccessibility());
    m_controls = std::make_unique<AccessibleControls>(*m_program);
    startAndFindControls(*m_program, *m_controls, m_copy->executable(), &m_main);
}

void tst_Viewer::cleanup()
{
    m_controls.reset();
    m_program.reset();
    m_copy.reset();
}

int tst_Viewer::shownPage(int expected)
{
    return shownColourPage(m_main.pageView, expected);
}

void tst_Viewer::clickShowsPage()
{
    QVERIFY(click(m_main.titles.child(11)));
    QCOMPARE(shownPage(12), 12);
    // The web engine joined the window that came up; it was not made anew for it.
    QCOMPARE(m_program->waitForWindow().id, m_main.window.id);
    QVERIFY(click(m_main.titles.child(0)));
    QCOMPARE(shownPage(1), 1);
}

void tst_Viewer::downKeyShowsNextPage()
{
    QVERIFY(click(m_main.titles.child(10)));
    QCOMPARE(shownPage(11), 11);
    key(u"Down"_s);
    QCOMPARE(shownPage(12), 12);
}

void tst_Viewer::heldDownKeyEndsOnLastPageAsked()
{
    QVERIFY(click(m_main.titles.child(0)));
    QCOMPARE(shownPage(1), 1);
    tool(u"xdotool"_s, {u"key"_s, u"--delay"_s, u"15"_s, u"--repeat"_s, u"60"_s, u"Down"_s});
    const int shown = shownPage(61);
    if (shown != 61) {
        keepScreenshot(screenshot().copy(frameGeometry(m_main.window)), u"held-down-key"_s);
        qWarning("the program said: %s", qPrintable(m_program->errorOutput()));
    }
    QCOMPARE(shown, 61);
}

void tst_Viewer::typedCharactersFindTitles()
{
    QVERIFY(click(m_main.titles.child(2)));
    QCOMPARE(shownPage(3), 3);
    waitOutTypeAhead();
    type(u"白"_s);
    QCOMPARE(shownPage(18), 18);
    waitOutTypeAhead();
    type(u"白术"_s);
    QCOMPARE(shownPage(28), 28);
    waitOutTypeAhead();
    key(u"BackSpace"_s);
    QCOMPARE(shownPage(1), 1);
}

void tst_Viewer::latinLetterChangesNothing()
{
    QVERIFY(click(m_main.titles.child(4)));
    QCOMPARE(shownPage(5), 5);
    waitOutTypeAhead();
    type(u"b"_s);
    QTest::qWait(800); // a found title shows its page within a few frames of the key
    QCOMPARE(shownPage(5), 5);
}

void tst_Viewer::builtPageNextToItsTitle()
{
    // The program as built, with its own pages.
    Program program(withAccessibility());
    AccessibleControls controls(program);
    const Window window = program.startActive();
    QVERIFY2(!window.isNull(), qPrintable(program.errorOutput()));
    showBuiltPage(controls, 11);
    if (QTest::currentTestFailed())
        return;
    keepScreenshot(screenshot().copy(frameGeometry(window)), u"page-12"_s);
}

void tst_Viewer::windowsPageSetShows()
{
    // Page 4 as a page set made on Windows has it: its file named in other letters than the program's
    // name for it, its style sheet (which gives it its colour) and its picture named by the page in
    // other letters and with a backslash, and a link to page 7 by another name of its file.
    const QDir pages(m_copy->pagesFolder());
    QVERIFY(QFile::remove(pages.filePath(u"medic_wine4.html"_s)));
    QVERIFY(pages.mkpath(u"css"_s) && pages.mkpath(u"images"_s));
    const QList<std::pair<QString, QByteArray>> files = {
        {u"Medic_Wine4.HTML"_s, "<!DOCTYPE html><meta charset=utf-8><link rel=stylesheet href='CSS\\Style.CSS'>"
                                "<body style='margin:0'><img src='Images\\Pic.PNG'"
                                " style='position:absolute;left:0;top:0'><a href='Medic_Wine7.HTML'"
                                " style='display:block;width:100vw;height:100vh'></a>"},
        {u"css/style.css"_s, "body { background: " + ProgramCopy::colourOf(4).name().toLatin1() + "; }"},
    };
    for (const auto &[name, contents] : files) {
        QFile file(pages.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
    }
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(ProgramCopy::colourOf(100));
    QVERIFY(picture.save(pages.filePath(u"images/pic.png"_s)));

    QVERIFY(click(m_main.titles.child(2)));
    QCOMPARE(shownPage(3), 3);
    key(u"Down"_s);
    QCOMPARE(shownPage(4), 4);
    const QPoint inPicture = m_main.pageView.topLeft() + QPoint(20, 20);
    QVERIFY2(QTest::qWaitFor([&] { return screenshot().pixelColor(inPicture) == ProgramCopy::colourOf(100); }),
             qPrintable(keepScreenshot(screenshot().copy(frameGeometry(m_main.window)), u"windows-page-4"_s)));
    keepScreenshot(screenshot().copy(frameGeometry(m_main.window)), u"windows-page-4"_s);
    click(m_main.pageView.center());
    QCOMPARE(shownPage(7), 7);
}

void tst_Viewer::startsShowsAndEndsQuietly()
{
    // A start, a page and the end, with nothing printed: the engine's own start-up included.
    QVERIFY(click(m_main.titles.child(1)));
    QCOMPARE(shownPage(2), 2);
    // The program's images are read without the image plugins, which would bring in libraries the
    // start does not need (on Debian 13 the PDF one, and the network behind it).
    QFile maps(u"/proc/%1/maps"_s.arg(m_program->pid()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY2(!maps.readAll().contains("/imageformats/"), "an image plugin was loaded");
    key(u"alt+F4"_s);
    QCOMPARE(m_program->waitForExit().value_or(-1), 0);
    QVERIFY2(m_program->notices().isEmpty(), qPrintable(m_program->notices().join(u'\n')));
}

void tst_Viewer::pageProcessIsSandboxed()
{
    // Seen from outside while a page shows: the page's process has namespaces of its own, a system-call
    // filter and a ceiling on its memory, as it has for the program's users.
    QVERIFY(click(m_main.titles.child(2)));
    QCOMPARE(shownPage(3), 3);
    const QList<qint64> pages = pageProcesses(*m_program);
    QVERIFY(!pages.isEmpty());
    for (const qint64 page : pages) {
        QFile status(u"/proc/%1/status"_s.arg(page));
        QVERIFY(status.open(QIODevice::ReadOnly));
        QVERIFY2(status.readAll().contains("Seccomp:\t2"), "a page's process has no system-call filter");
        QFile limits(u"/proc/%1/limits"_s.arg(page));
        QVERIFY(limits.open(QIODevice::ReadOnly));
        const QString data = QString::fromLatin1(limits.readAll()).split(u'\n').filter(u"Max data size"_s).value(0);
        QVERIFY2(data.split(u' ', Qt::SkipEmptyParts).contains(u"1610612736"_s), qPrintable(data));
        for (const QString &space : {u"user"_s, u"pid"_s, u"net"_s}) {
            const QString program = QFile::symLinkTarget(u"/proc/%1/ns/%2"_s.arg(m_program->pid()).arg(space));
            const QString its = QFile::symLinkTarget(u"/proc/%1/ns/%2"_s.arg(page).arg(space));
            QVERIFY2(!its.isEmpty() && its != program, qPrintable(space + u": "_s + its));
        }
    }
}

QTEST_GUILESS_MAIN(tst_Viewer)
#include "tst_viewer.moc"
