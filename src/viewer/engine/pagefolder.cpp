#include "pagefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace viewer {
namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseSensitive;
#endif

// The absolute path that `path` names, links resolved: for a name that does not exist (yet), its
// nearest existing folder resolved, and the rest of the name after it. `exists` tells which it was.
QString resolved(const QString &path, bool *exists = nullptr)
{
    QString existing = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QStringList rest;
    for (;;) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (exists)
            *exists = !canonical.isEmpty() && rest.isEmpty();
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

// The name of `file` below `folder`, or a null text where it does not lie below it.
QString nameBelow(const QString &folder, const QString &file)
{
    if (folder.isEmpty())
        return {};
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    if (file.compare(folder, FileNameCase) == 0)
        return u""_s;
    return file.startsWith(prefix, FileNameCase) ? file.mid(prefix.size()) : QString();
}

// The entry of `folder` that `name` names whatever its case, as the file systems of Windows find it:
// where several do, the first in code-point order ("PAGE.HTM" before "Page.htm" before "page.htm"),
// whatever order the folder lists them in. A null text where none does.
QString entryIgnoringCase(const QString &folder, QStringView name)
{
    QString found;
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QStringList entries = QDir(folder).entryList(all, QDir::Unsorted);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (found.isNull() || entry < found))
            found = entry;
    }
    return found;
}

} // namespace

PageFolder::PageFolder(const QString &path)
    : m_named(path.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(path)))
    , m_path(path.isEmpty() ? QString() : resolved(path))
{}

QString PageFolder::nameWithin(const QString &file) const
{
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(file));
    const QString name = nameBelow(m_named, absolute);
    return name.isNull() ? nameBelow(m_path, absolute) : name;
}

bool PageFolder::isPageAddress(const QUrl &url)
{
    return url.scheme() == QLatin1String(Scheme) && url.host() == QLatin1String(Host);
}

QUrl PageFolder::pageAddress(const QUrl &fileUrl) const
{
    if (!fileUrl.isLocalFile())
        return fileUrl;
    const QString name = nameWithin(fileUrl.toLocalFile());
    if (name.isNull())
        return fileUrl;
    QUrl address = fileUrl;
    address.setScheme(QLatin1String(Scheme));
    address.setHost(QLatin1String(Host));
    address.setPath(u'/' + name, QUrl::DecodedMode);
    return address;
}

QUrl PageFolder::fileAddress(const QUrl &pageAddress) const
{
    if (!isPageAddress(pageAddress) || m_named.isEmpty())
        return pageAddress;
    QUrl file = QUrl::fromLocalFile(QDir::cleanPath(m_named + pageAddress.path(QUrl::FullyDecoded)));
    file.setQuery(pageAddress.query(QUrl::FullyEncoded), QUrl::StrictMode);
    file.setFragment(pageAddress.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return file;
}

QString PageFolder::servedFile(const QUrl &pageAddress) const
{
    if (!isPageAddress(pageAddress) || m_path.isEmpty())
        return {};
    // Decoded, a name may hold ".." again, or a slash: the folder's boundary is checked on the file.
    const QString name = pageAddress.path(QUrl::FullyDecoded);
    bool exists = false;
    QString file = resolved(m_path + u'/' + name, &exists);
    if (!exists) {
        // Page sets are made on Windows, where `\` parts names as `/` does; a name that leads out of the
        // folder that way is refused as any other.
        const QString below = nameBelow(m_path, QDir::cleanPath(m_path + u'/' + QString(name).replace(u'\\', u'/')));
        if (below.isNull())
            return {};
        if (const QString found = foundIgnoringCase(below); !found.isEmpty())
            file = resolved(found);
    }
    return nameBelow(m_path, file).isNull() ? QString() : file;
}

QString PageFolder::foundIgnoringCase(const QString &name) const
{
    QString found = m_path;
    const QList<QStringView> parts = QStringView(name).split(u'/', Qt::SkipEmptyParts);
    for (const QStringView part : parts) {
        QString next = found + u'/' + part;
        if (!QFileInfo::exists(next)) {
            // Only the folder's own folders are looked through.
            if (nameBelow(m_path, resolved(found)).isNull())
                return {};
            const QString entry = entryIgnoringCase(found, part);
            if (entry.isNull())
                return {};
            next = found + u'/' + entry;
        }
        found = std::move(next);
    }
    return found;
}

} // namespace viewer
