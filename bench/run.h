#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

// One run of a program under measure, from its start, with its clock; ended when it goes.
class Run
{
public:
    // `loggingRules` may turn on the program's own notes, which are kept for log().
    Run(const QString &program, const QStringList &arguments, const QString &loggingRules = QStringLiteral("*=false"));
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    double elapsedMs() const { return m_clock.nsecsElapsed() / 1e6; }
    qint64 pid() const { return m_process.processId(); }
    // What the program has logged so far.
    QByteArray log() const;

private:
    QTemporaryFile m_log;
    QProcess m_process;
    QElapsedTimer m_clock;
};

// Proportional set size of a process and all its descendants, in kilobytes.
long treePss(qint64 root);
