#pragma once

#include <QString>

class QUrl;

namespace viewer {

// The folder of a page set, the boundary of what its pages may reach: a file belongs to it when it lies
// in the folder or in a folder below it, with symbolic links, "." and ".." resolved first, so that no
// name inside the folder leads out of it.
class PageFolder
{
public:
    // A folder that holds nothing.
    PageFolder() = default;
    explicit PageFolder(const QString &path);

    // The folder as resolved; empty for the folder that holds nothing.
    QString path() const { return m_path; }
    bool contains(const QUrl &url) const;

private:
    QString m_path;
};

} // namespace viewer
