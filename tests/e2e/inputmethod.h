#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>

namespace desktop {

// A real input-method daemon on the test's X display and session bus, with its pinyin engine and
// settings of its own in a private folder: fcitx5 (pinyin), or IBus (libpinyin), GNOME's. While it
// lives, the environment names it (QT_IM_MODULE, XMODIFIERS; IBus's address and settings folder), so that a program
// started then types through it, as it does in a person's session.
class InputMethod
{
public:
    enum class Kind { Fcitx5, IBus };

    explicit InputMethod(Kind kind);
    ~InputMethod();
    InputMethod(const InputMethod &) = delete;
    InputMethod &operator=(const InputMethod &) = delete;

    // Empty once the daemon is up and its pinyin engine is there; otherwise what is missing.
    QString why() const { return m_why; }
    // Switches the focused input field to pinyin, as a person's hot key does; whether it took.
    bool switchToPinyin();

private:
    // Each starts its daemon with its settings in `config`; what is missing, or nothing.
    QString startFcitx5(const QString &config);
    QString startIBus(const QString &config);
    void setEnvironment(const char *name, const QByteArray &value);

    Kind m_kind;
    QTemporaryDir m_home;
    QProcess m_daemon;
    QString m_why;
    std::map<QByteArray, std::optional<QByteArray>> m_previous;
};

} // namespace desktop
