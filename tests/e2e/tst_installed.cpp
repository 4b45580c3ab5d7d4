// The program as `cmake --install` lays it out, started through its bin/ entry.
#include "accessibility.h"
#include "input.h"
#include "mainwindow.h"
#include "program.h"
#include "tools.h"
#include "window.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desktop;

// Installs the built program once into a temporary prefix, then checks the tree and runs the
// program from it. The tests only read that tree, so neither depends on the other.
class tst_Installed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layout();
    void startsThroughBinAndShowsPages();

private:
    // Lives as long as the test object, so the tests share one installation; its destructor
    // removes the tree.
    QTemporaryDir m_prefix;
    QString path(const QString &relative) const { return m_prefix.filePath(relative); }
};

void tst_Installed::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip the remaining tests, so they can count on a
    // finished installation.
    QVERIFY(m_prefix.isValid());
    QProcess install;
    install.start(u"cmake"_s, {u"--install"_s, QString::fromUtf8(QUELVARO_BUILD_DIR), u"--prefix"_s, m_prefix.path()});
    // The limit is two minutes, as the default of 30 s may be short for copying everything. This
    // is also false if cmake cannot be started.
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
}

void tst_Installed::layout()
{
    QVERIFY(QFileInfo(path(u"lib/quelvaro/quelvaro"_s)).isExecutable());
    for (const int page : {1, 12, 200})
        QVERIFY(QFileInfo::exists(path(u"lib/quelvaro/txt/medic_wine%1.html"_s.arg(page))));
    const QFileInfo bin(path(u"bin/quelvaro"_s));
    QVERIFY(bin.isSymLink());
    // Both sides are resolved through links, so a temporary folder that is itself reached by a
    // link does not matter. A dangling link would resolve to an empty path, which differs from
    // that of the executable found above.
    QCOMPARE(bin.canonicalFilePath(), QFileInfo(path(u"lib/quelvaro/quelvaro"_s)).canonicalFilePath());
    for (const QString &file : {u"share/applications/example.talvenor.Quelvaro.desktop"_s,
                                u"share/metainfo/example.talvenor.Quelvaro.metainfo.xml"_s,
                                u"share/icons/hicolor/48x48/apps/example.talvenor.Quelvaro.png"_s,
                                u"share/icons/hicolor/scalable/apps/example.talvenor.Quelvaro.svg"_s})
        QVERIFY2(QFileInfo::exists(path(file)), qPrintable(file));
}

void tst_Installed::startsThroughBinAndShowsPages()
{
    Program program(withAccessibility());
    AccessibleControls controls(program);
    // Started from elsewhere: the pages are found beside the real executable, not the working folder.
    program.setWorkingDirectory(QDir::tempPath());
    const Window window = program.startActive(path(u"bin/quelvaro"_s));
    QVERIFY2(!window.isNull(), qPrintable(program.errorOutput()));

    // The desktop entry names the window's class, and the window carries the icon.
    const QSettings entry(path(u"share/applications/example.talvenor.Quelvaro.desktop"_s), QSettings::IniFormat);
    // xprop prints the instance name first and the class last, as in WM_CLASS(STRING) = "one",
    // "Two". Only the end is compared, with its quotes, so a StartupWMClass of Two matches but wo
    // does not. The line break after it has to be trimmed first.
    const QString wmClass = tool(u"xprop"_s, {u"-id"_s, window.id, u"WM_CLASS"_s});
    QVERIFY2(wmClass.trimmed().endsWith(u"\"" + entry.value(u"Desktop Entry/StartupWMClass"_s).toString() + u"\""),
             qPrintable(wmClass));
    // xprop writes a size heading for each image in the property; the 16 x 16 one is enough here.
    QVERIFY(tool(u"xprop"_s, {u"-id"_s, window.id, u"-notype"_s, u"_NET_WM_ICON"_s}).contains(u"Icon (16 x 16)"));

    showBuiltPage(controls, 11);
}

QTEST_GUILESS_MAIN(tst_Installed)
#include "tst_installed.moc"
