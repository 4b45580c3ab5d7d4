/*
 * Launches a measured program with its error output kept in a log, and reads from /proc what it
 * and its descendants use. The memory and activity readings both walk the process tree afresh on
 * each call. Activity counters are running totals, so a rate needs two readings and
 * activityBetween to subtract them.
 */
#include "run.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

Run::Run(const QString &program, const QStringList &arguments, const QString &loggingRules)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_LOGGING_RULES"_s, loggingRules);
    m_process.setProcessEnvironment(environment);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(m_log.open() ? m_log.fileName() : QProcess::nullDevice());
    // Started before the launch, so the time it gives includes creating the process.
    m_clock.start();
    m_process.start(program, arguments);
    m_process.waitForStarted();
}

Run::~Run()
{
    m_process.terminate();
    // A program that ignores the polite request for 5 s is killed, so that it does not linger into
    // the next run.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QByteArray Run::log() const
{
    QFile file(m_log.fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

// The fields of /proc/<pid>/stat after the command's name, from the state on.
QList<QByteArray> statFields(const QString &path)
{
    QFile stat(path);
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The name stands in parentheses and may itself hold spaces or parentheses, hence the search
    // for the last one. "12 (a) b) S 7" yields "S", "7": the state at index 0, the parent's pid at
    // 1.
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

QList<qint64> processTree(qint64 root)
{
    QList<qint64> tree = {root};
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs);
    // The list grows while it is walked, so children appended here are later searched for children
    // of their own. The index stays good when appending reallocates the list, where an iterator
    // would not.
    for (qsizetype i = 0; i < tree.size(); ++i) {
        for (const QString &entry : entries) {
            bool isPid = false;
            const qint64 pid = entry.toLongLong(&isPid);
            if (!isPid)
                continue;
            const QList<QByteArray> fields = statFields(u"/proc/"_s + entry + u"/stat");
            if (fields.size() > 1 && fields.at(1).toLongLong() == tree.at(i))
                tree.append(pid);
        }
    }
    return tree;
}

// A "Name:   value kB" line's value.
long long valueOf(const QByteArray &line)
{
    return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLongLong();
}

} // namespace

TreeMemory treeMemory(qint64 root)
{
    TreeMemory total;
    for (const qint64 pid : processTree(root)) {
        QFile rollup(u"/proc/%1/smaps_rollup"_s.arg(pid));
        if (!rollup.open(QIODevice::ReadOnly)) {
            // (A process that ended meanwhile is gone from the tree, not unread.)
            total.unreadable += QFile::exists(u"/proc/%1"_s.arg(pid)) ? 1 : 0;
            continue;
        }
        for (const QByteArray &line : rollup.readAll().split('\n')) {
            // The colon keeps out longer names such as "Pss_Anon:", whose amounts are already part
            // of this total.
            if (line.startsWith("Pss:"))
                total.pssKb += long(valueOf(line));
            else if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:")
                     || line.startsWith("Private_Hugetlb:"))
                total.ussKb += long(valueOf(line));
        }
    }
    return total;
}

QHash<qint64, ThreadActivity> treeActivity(qint64 root)
{
    QHash<qint64, ThreadActivity> threads;
    for (const qint64 pid : processTree(root)) {
        const QString tasks = u"/proc/%1/task"_s.arg(pid);
        for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            ThreadActivity activity;
            // The time on a processor, in nanoseconds: finer than the ticks of the process's stat.
            QFile schedstat(tasks + u'/' + task + u"/schedstat");
            if (schedstat.open(QIODevice::ReadOnly))
                activity.cpuMs = double(schedstat.readAll().split(' ').first().toLongLong()) / 1e6;
            QFile status(tasks + u'/' + task + u"/status");
            // A thread that ended since the listing is left out.
            if (!status.open(QIODevice::ReadOnly))
                continue;
            // Matching at the line's start passes over "nonvoluntary_ctxt_switches:", which counts
            // preemptions, not waits.
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:"))
                    activity.wakeUps = valueOf(line);
            }
            // Thread ids are unique across processes, so one table holds the whole tree.
            threads.insert(task.toLongLong(), activity);
        }
    }
    return threads;
}

ThreadActivity activityBetween(const QHash<qint64, ThreadActivity> &before, const QHash<qint64, ThreadActivity> &after)
{
    ThreadActivity total;
    for (auto thread = after.cbegin(); thread != after.cend(); ++thread) {
        // A thread missing from the first reading gets a default-constructed start; one that ended
        // before the second adds nothing. Counts of 120, then 150, add 30.
        const ThreadActivity start = before.value(thread.key());
        total.wakeUps += thread->wakeUps - start.wakeUps;
        total.cpuMs += thread->cpuMs - start.cpuMs;
    }
    return total;
}
