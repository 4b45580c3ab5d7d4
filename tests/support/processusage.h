#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace processusage {

// What a process holds in memory of its own, in megabytes: its private pages that it wrote (heaps,
// stacks), shared with no other process; -1 where it cannot be read. Not the private pages read from
// files, which the system drops and reads again as its page cache needs: under that pressure they
// made a page process read 10 MB where it held 47.
double privateMegabytes(qint64 pid);
// The files a process holds open; -1 where they cannot be read.
int openFiles(qint64 pid);
// A number of the kernel's status of a process (its line `name: number`), which for the counters is
// its first thread's; -1 where it cannot be read.
qint64 statusNumber(qint64 pid, QByteArrayView name);

} // namespace processusage
