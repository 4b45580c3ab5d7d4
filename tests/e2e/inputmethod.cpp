#include "inputmethod.h"

#include "harness_p.h"
#include "tools.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace desktop {

using namespace detail;

namespace {

// fcitx5's profile: the keyboard and pinyin, pinyin the one its switch turns on.
constexpr char Fcitx5Profile[] = R"([Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
)";

} // namespace

InputMethod::InputMethod(Kind kind)
    : m_kind(kind)
{
    const QString config = m_home.filePath(u"config"_s);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Its settings, dictionaries and caches in the test's own folder, nothing in the user's.
    environment.insert(u"XDG_CONFIG_HOME"_s, config);
    environment.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, m_home.filePath(u"cache"_s));
    environment.insert(u"GSETTINGS_BACKEND"_s, u"memory"_s);
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    m_daemon.setStandardErrorFile(m_home.filePath(u"daemon.log"_s));

    m_why = kind == Kind::Fcitx5 ? startFcitx5(config) : startIBus(config);
}

QString InputMethod::startFcitx5(const QString &config)
{
    if (!writeSettings(config + u"/fcitx5/profile"_s, Fcitx5Profile))
        return u"cannot write fcitx5's profile"_s;
    m_daemon.start(u"fcitx5"_s, {u"--replace"_s});
    // Up once it answers on the session bus.
    if (!m_daemon.waitForStarted(10000)
        || !askUntil(
            u"fcitx5-remote"_s, {}, [](const std::optional<QString> &answer) { return answer.has_value(); }, 15000))
        return u"fcitx5 did not come up on the session bus: "_s + m_daemon.errorString();
    setEnvironment("QT_IM_MODULE", "fcitx");
    setEnvironment("XMODIFIERS", "@im=fcitx");
    return {};
}

QString InputMethod::startIBus(const QString &config)
{
    // No panel: the candidates are the panel's to show, and a panel is a desktop's.
    m_daemon.start(u"ibus-daemon"_s, {u"--panel=disable"_s, u"--replace"_s, u"--verbose"_s});
    if (!m_daemon.waitForStarted(10000))
        return u"ibus-daemon cannot start: "_s + m_daemon.errorString();
    // Its address is written into its private settings folder; the tools and the program find it by the
    // environment.
    QString address;
    const bool up = QTest::qWaitFor(
        [&] {
            QDir buses(config + u"/ibus/bus"_s);
            const QStringList files = buses.entryList(QDir::Files);
            if (files.isEmpty())
                return false;
            QFile file(buses.filePath(files.constFirst()));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (line.startsWith("IBUS_ADDRESS="))
                    address = QString::fromUtf8(line.mid(13));
            }
            return !address.isEmpty();
        },
        15000);
    if (!up)
        return u"ibus-daemon wrote no address"_s;
    // Qt's IBus module finds the daemon by the file in the settings folder, as in a person's session,
    // where the daemon and the programs share one; the tools take the address.
    setEnvironment("XDG_CONFIG_HOME", config.toUtf8());
    setEnvironment("IBUS_ADDRESS", address.toUtf8());
    if (!askUntil(
            u"ibus"_s, {u"list-engine"_s},
            [](const std::optional<QString> &answer) { return answer.value_or(QString()).contains(u"libpinyin"_s); },
            15000))
        return u"IBus lists no libpinyin engine"_s;
    setEnvironment("QT_IM_MODULE", "ibus");
    setEnvironment("XMODIFIERS", "@im=ibus");
    return {};
}

InputMethod::~InputMethod()
{
    if (m_kind == Kind::IBus && m_daemon.state() == QProcess::Running)
        ask(u"ibus"_s, {u"exit"_s});
    if (m_daemon.state() == QProcess::Running) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
    for (const auto &[name, value] : m_previous) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

bool InputMethod::switchToPinyin()
{
    // Asked again until it holds: a switch that reaches the daemon before the focused field has told
    // it of its focus (on a loaded machine, seen after the first title's click) switches nothing.
    if (m_kind == Kind::Fcitx5) {
        return retryUntil(
            [] {
                ask(u"fcitx5-remote"_s, {u"-o"_s});
                return ask(u"fcitx5-remote"_s, {u"-n"_s}).value_or(QString()).trimmed() == u"pinyin";
            },
            5000);
    }
    return retryUntil(
        [] {
            ask(u"ibus"_s, {u"engine"_s, u"libpinyin"_s});
            return ask(u"ibus"_s, {u"engine"_s}).value_or(QString()).trimmed() == u"libpinyin";
        },
        5000);
}

void InputMethod::setEnvironment(const char *name, const QByteArray &value)
{
    if (!m_previous.contains(name))
        m_previous[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    qputenv(name, value);
}

} // namespace desktop
