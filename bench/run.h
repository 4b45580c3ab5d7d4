#pragma once

#include <QElapsedTimer>
#include <QHash>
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

// The memory of a process and all its descendants, in kilobytes: the proportional share of every page
// they map (PSS), and the pages that are theirs alone (USS), which other processes cannot move.
struct TreeMemory
{
    long pssKb = 0;
    long ussKb = 0;
    // Processes of the tree whose memory could not be read: a page's process that the engine has made
    // unreadable to its own user, for a while, as it starts.
    int unreadable = 0;
};
TreeMemory treeMemory(qint64 root);

// What each thread of a process and all its descendants has done so far, by thread id: how often it
// went to sleep and was woken again, and the processor time it took.
struct ThreadActivity
{
    long long wakeUps = 0;
    double cpuMs = 0;
};
QHash<qint64, ThreadActivity> treeActivity(qint64 root);
// What the threads did from `before` to `after`: those that ended in between are not counted, those
// that began are counted from their start.
ThreadActivity activityBetween(const QHash<qint64, ThreadActivity> &before, const QHash<qint64, ThreadActivity> &after);
