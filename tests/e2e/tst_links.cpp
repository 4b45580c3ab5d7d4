// The site links of the real program reach the desktop's default browser, address unchanged.
#include "accessibility.h"
#include "designvalues.h"
#include "identity/identity.h"
#include "input.h"
#include "program.h"
#include "window.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcessEnvironment>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desktop;

namespace {

const QString Root = identity::SiteBaseUrl.toString();
const QString UpdateButton = design::Update.toString();
const QString PromotionalLink = design::PromoLink.toString();

// An environment by its variables, less those the shells between the program and the browser
// (xdg-open's and the fake browser's own) set for themselves.
using Variables = QMap<QString, QString>;
Variables withoutShellVariables(Variables variables)
{
    for (const QString &name : {u"PWD"_s, u"OLDPWD"_s, u"SHLVL"_s, u"_"_s})
        variables.remove(name);
    return variables;
}

// A default browser of the test's own, registered for http in a private XDG data and config home:
// it writes down every address it is handed, and the environment it was started with.
class FakeBrowser
{
public:
    FakeBrowser()
    {
        const QString recorder = m_home.filePath(u"fake-browser"_s);
        write(recorder,
              u"#!/bin/sh\nenv -0 > '"_s + environmentLog() + u"'\nprintf '%s\\n' \"$@\" >> '"_s + log() + u"'\n"_s);
        QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(m_home.filePath(u"data/applications"_s));
        QDir().mkpath(m_home.filePath(u"config"_s));
        write(desktopFile(), u"[Desktop Entry]\nType=Application\nName=Fake browser\nExec="_s + recorder
                                 + u" %u\nMimeType=x-scheme-handler/http;\n"_s);
        write(m_home.filePath(u"config/mimeapps.list"_s),
              u"[Default Applications]\nx-scheme-handler/http=fake-browser.desktop\n"_s);
    }

    QStringList environment() const
    {
        return {u"XDG_DATA_HOME="_s + m_home.filePath(u"data"_s), u"XDG_CONFIG_HOME="_s + m_home.filePath(u"config"_s),
                // The generic way of finding a handler, whatever desktop the tests run in.
                u"XDG_CURRENT_DESKTOP"_s, u"DESKTOP_SESSION"_s, u"KDE_FULL_SESSION"_s, u"GNOME_DESKTOP_SESSION_ID"_s,
                u"BROWSER"_s};
    }

    QStringList opened() const
    {
        QFile file(log());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }

    // The environment of its last start.
    Variables startedWith() const
    {
        Variables variables;
        QFile file(environmentLog());
        if (!file.open(QIODevice::ReadOnly))
            return variables;
        for (const QByteArray &entry : file.readAll().split('\0')) {
            const qsizetype equals = entry.indexOf('=');
            if (equals > 0)
                variables.insert(QString::fromUtf8(entry.first(equals)), QString::fromUtf8(entry.mid(equals + 1)));
        }
        return variables;
    }

    void unregister()
    {
        QFile::remove(desktopFile());
        QFile::remove(m_home.filePath(u"config/mimeapps.list"_s));
    }

private:
    static void write(const QString &path, const QString &text)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }
    QString log() const { return m_home.filePath(u"opened.txt"_s); }
    QString environmentLog() const { return m_home.filePath(u"environment"_s); }
    QString desktopFile() const { return m_home.filePath(u"data/applications/fake-browser.desktop"_s); }

    QTemporaryDir m_home;
};

} // namespace

class tst_Links : public QObject
{
    Q_OBJECT

private slots:
    void clicksReachTheDefaultBrowser();
    void browserGetsTheProgramsOwnEnvironment();
    void noBrowserMeansNothingVisible();
};

void tst_Links::clicksReachTheDefaultBrowser()
{
    FakeBrowser browser;
    Program program(withAccessibility(browser.environment()));
    AccessibleControls controls(program);
    const Window window = program.startActive();
    QVERIFY2(!window.isNull(), qPrintable(program.errorOutput()));

    QVERIFY(click(controls.find(Role::PushButton, UpdateButton)));
    QTRY_COMPARE_WITH_TIMEOUT(browser.opened(), QStringList{Root + design::UpdatePageTail}, 10000);
    QVERIFY(click(controls.find(Role::Label, PromotionalLink)));
    QTRY_COMPARE_WITH_TIMEOUT(browser.opened().size(), 2, 10000);
    QCOMPARE(browser.opened().last(), Root + design::PromoLinkTail);
    // Space on the update button, which has the focus after its click.
    key(u"space"_s);
    QTRY_COMPARE_WITH_TIMEOUT(browser.opened().size(), 3, 10000);
    QCOMPARE(browser.opened().last(), Root + design::UpdatePageTail);
    QCOMPARE(visibleWindows(program), 1);
}

void tst_Links::browserGetsTheProgramsOwnEnvironment()
{
    // Whatever the program and its web engine set for themselves (the engine's switches, the X
    // platform's OpenGL choice, the engine's driver settings) stays with them; what the user set, even
    // for the engine, reaches the browser as it was.
    FakeBrowser browser;
    Program program(withAccessibility(browser.environment()
                                      << u"QUELVARO_TEST_MARK=白 \"a\" $b \\c"_s << u"QTWEBENGINE_CHROMIUM_FLAGS"_s
                                      << u"QT_XCB_GL_INTEGRATION"_s << u"force_s3tc_enable"_s
                                      << u"QTWEBENGINE_DICTIONARIES_PATH=/nowhere"_s));
    AccessibleControls controls(program);
    const Window window = program.startActive();
    QVERIFY2(!window.isNull(), qPrintable(program.errorOutput()));
    // The page view is up, with its engine started.
    const Control pageView = controls.pageView();
    QVERIFY2(pageView, pageView.why());

    QVERIFY(click(controls.find(Role::PushButton, UpdateButton)));
    QTRY_COMPARE_WITH_TIMEOUT(browser.opened().size(), 1, 10000);
    const QProcessEnvironment given = program.environment();
    Variables givenVariables;
    for (const QString &name : given.keys())
        givenVariables.insert(name, given.value(name));
    const Variables expected = withoutShellVariables(givenVariables);
    const Variables got = withoutShellVariables(browser.startedWith());
    for (auto it = got.begin(); it != got.end(); ++it)
        QVERIFY2(expected.value(it.key()) == it.value(),
                 qPrintable(u"set for the browser: "_s + it.key() + u'=' + it.value()));
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(got.value(it.key()) == it.value(), qPrintable(u"not as given: "_s + it.key()));
}

void tst_Links::noBrowserMeansNothingVisible()
{
    FakeBrowser browser;
    browser.unregister();
    Program program(withAccessibility(browser.environment() << u"PATH=/usr/bin:/bin"_s));
    AccessibleControls controls(program);
    const Window window = program.startActive();
    QVERIFY2(!window.isNull(), qPrintable(program.errorOutput()));

    QVERIFY(click(controls.find(Role::PushButton, UpdateButton)));
    QVERIFY(click(controls.find(Role::Label, PromotionalLink)));
    QTest::qWait(2000); // the same clicks reach the browser within a second where it can be started
    QVERIFY(browser.opened().isEmpty());
    QCOMPARE(visibleWindows(program), 1);
    QVERIFY(!program.waitForExit(100ms).has_value());
    // Still answering: Alt+F4 ends it as ever.
    activate(window);
    key(u"alt+F4"_s);
    QCOMPARE(program.waitForExit().value_or(-1), 0);
}

QTEST_GUILESS_MAIN(tst_Links)
#include "tst_links.moc"
