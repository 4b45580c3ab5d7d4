/*
 * Takes a process's figures from the text files and links under /proc/<pid>, reading them anew on
 * each call.
 */
#include "processusage.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace processusage {

double privateMegabytes(qint64 pid)
{
    QFile rollup(u"/proc/%1/smaps_rollup"_s.arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    double kilobytes = 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        // The kernel gives the amount in kB: "Private_Dirty: 2048 kB" adds 2048, which is returned
        // as 2.
        if (line.startsWith("Private_Dirty:"))
            kilobytes += line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    }
    return kilobytes / 1024;
}

int openFiles(qint64 pid)
{
    const QDir files(u"/proc/%1/fd"_s.arg(pid));
    if (!files.exists())
        return -1;
    // Descriptors of sockets and pipes are links to no real path; QDir::System is what keeps them
    // in the count.
    return int(files.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

qint64 statusNumber(qint64 pid, QByteArrayView name)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The colon must follow at once, or "Cpus_allowed" would also match "Cpus_allowed_list".
        if (line.startsWith(name) && line.mid(name.size()).startsWith(':'))
            return line.mid(name.size() + 1).trimmed().toLongLong();
    }
    return -1;
}

} // namespace processusage
