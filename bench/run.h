#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of a program under measure, from its start, with its clock; ended when it goes.
class Run
{
public:
    Run(const QString &program, const QStringList &arguments);
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    double elapsedMs() const { return m_clock.nsecsElapsed() / 1e6; }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    QElapsedTimer m_clock;
};

// Proportional set size of a process and all its descendants, in kilobytes.
long treePss(qint64 root);
