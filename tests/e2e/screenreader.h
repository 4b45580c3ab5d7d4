#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

namespace desktop {

// Orca, the screen reader, on the test's X display and session bus, with settings of its own in a
// private folder and speech-dispatcher's silent module as its voice. What it would say aloud is read
// from its debug log, one utterance a line.
class ScreenReader
{
public:
    ScreenReader();
    ~ScreenReader();
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    // Empty once Orca is up and speaking; otherwise what is missing.
    QString why() const { return m_why; }
    // Everything it has said so far, in order.
    QStringList spoken() const;
    QString logPath() const { return m_log; }
    QString home() const { return m_home.path(); }
    // Orca's major version: 43, 48, 51, ...
    int version() const { return m_version; }
    // Whether it has said something holding `text` after the first `since` utterances; an empty
    // `text` is any utterance.
    bool hasSaid(const QString &text, qsizetype since) const;
    // Waits until it has.
    bool waitToSay(const QString &text, qsizetype since, std::chrono::milliseconds timeout);

private:
    QTemporaryDir m_home;
    QProcess m_orca;
    QString m_log;
    QString m_why;
    int m_version = 0;
};

} // namespace desktop
