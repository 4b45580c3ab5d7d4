#include "pagefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace viewer {
namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseSensitive;
#endif

// The absolute path that `path` names, links resolved: for a name that does not exist (yet), its
// nearest existing folder resolved, and the rest of the name after it.
QString resolved(const QString &path)
{
    QString existing = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QStringList rest;
    for (;;) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty()) {
            rest.prepend(canonical);
            return QDir::cleanPath(rest.join(u'/'));
        }
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0 || existing.size() <= 1)
            return QDir::cleanPath(existing + u'/' + rest.join(u'/'));
        rest.prepend(existing.mid(slash + 1));
        existing.truncate(slash == 2 && existing.at(1) == u':' ? slash + 1 : slash);
    }
}

} // namespace

PageFolder::PageFolder(const QString &path)
    : m_path(path.isEmpty() ? QString() : resolved(path))
{}

bool PageFolder::contains(const QUrl &url) const
{
    if (m_path.isEmpty() || !url.isLocalFile())
        return false;
    const QString file = resolved(url.toLocalFile());
    const QString prefix = m_path.endsWith(u'/') ? m_path : m_path + u'/';
    return file.compare(m_path, FileNameCase) == 0 || file.startsWith(prefix, FileNameCase);
}

} // namespace viewer
