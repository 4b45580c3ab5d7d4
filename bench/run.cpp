/*
 * Launches a program, times it and ends it, and weighs its memory. The constructor sends the
 * program's error output to a temporary file, which log() reads back, and the destructor stops the
 * process. treePss() stands apart: it needs only a process id and finds the rest in /proc.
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
    // A QTemporaryFile gets its real name only when opened, so open() has to come before
    // fileName().
    m_process.setStandardErrorFile(m_log.open() ? m_log.fileName() : QProcess::nullDevice());
    // The clock starts before the process does, so elapsedMs() includes the cost of launching it.
    m_clock.start();
    m_process.start(program, arguments);
    m_process.waitForStarted();
}

Run::~Run()
{
    m_process.terminate();
    // The program gets five seconds to close by itself before it is killed; the second wait lets
    // the killed process finish before its QProcess goes.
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

long treePss(qint64 root)
{
    // The list grows while it is walked: children found for entry i are appended and later
    // searched for children of their own, until no new ones turn up.
    QList<qint64> tree = {root};
    for (qsizetype i = 0; i < tree.size(); ++i) {
        for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
            bool isPid = false;
            const qint64 pid = entry.toLongLong(&isPid);
            if (!isPid)
                continue;
            QFile stat(u"/proc/"_s + entry + u"/stat");
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = stat.readAll();
            // The command name stands in brackets and may itself hold spaces or brackets, so
            // splitting starts after the last one: "12 (a b) S 7 ..." gives "S", "7", and index 1
            // is the parent's id.
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields.at(1).toLongLong() == tree.at(i))
                tree.append(pid);
        }
    }
    long total = 0;
    for (const qint64 pid : tree) {
        QFile rollup(u"/proc/%1/smaps_rollup"_s.arg(pid));
        // A process may have ended since it was listed; it then adds nothing.
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : rollup.readAll().split('\n')) {
            // The colon keeps out longer names such as Pss_Anon. "Pss:   1234 kB" adds 1234.
            if (line.startsWith("Pss:"))
                total += line.mid(4).trimmed().split(' ').first().toLong();
        }
    }
    return total;
}
