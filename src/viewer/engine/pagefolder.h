#pragma once

#include <QString>

class QUrl;

namespace viewer {

// The folder of a page set, the boundary of what its pages may reach: a file belongs to it when it lies
// in the folder or in a folder below it, with symbolic links, "." and ".." resolved first, so that no
// name inside the folder leads out of it.
//
// The view shows the folder's files under page addresses of their own rather than as files: a page
// reaches its neighbours by relative links as before, and the one way to any file is the program's own
// reader of page addresses, which serves the folder's files and nothing else. (A page shown as a file
// would hand what its scripts start, a worker say, the engine's own reader of every file.)
class PageFolder
{
public:
    // The scheme and host of the page addresses: quelvaro-page://pages/<name within the folder>.
    static constexpr char Scheme[] = "quelvaro-page";
    static constexpr char Host[] = "pages";

    // A folder that holds nothing.
    PageFolder() = default;
    explicit PageFolder(const QString &path);

    // The page address of a file's address in the folder as named (links not resolved); any other
    // address as it is.
    QUrl pageAddress(const QUrl &fileUrl) const;
    // The file's address of a page address, in the folder as named; any other address as it is.
    QUrl fileAddress(const QUrl &pageAddress) const;
    // The file a page address names, if it is the folder's: otherwise an empty path. A name that names
    // no file exactly is found as Windows would find it (see foundIgnoringCase).
    QString servedFile(const QUrl &pageAddress) const;

    static bool isPageAddress(const QUrl &url);

private:
    // The file that `name`, a name within the folder, names as the file systems of Windows find it:
    // each part that names nothing exactly matched whatever its case, in the folder's own folders only.
    // An empty path where that finds no file.
    QString foundIgnoringCase(const QString &name) const;
    // The name of a file within the folder, if it lies there by the folder's given or resolved name.
    QString nameWithin(const QString &file) const;

    QString m_named;
    QString m_path;
};

} // namespace viewer
