#pragma once

#include <QString>

namespace catalogue {

// Which separator a path uses. Windows paths also treat ":" as the end of a drive name.
enum class PathStyle { Windows, Posix };

#ifdef Q_OS_WIN
inline constexpr PathStyle NativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle NativePathStyle = PathStyle::Posix;
#endif

// A list position as the list reports it, turned into the page number: position + 1.
int RecipePageNumber(qint32 position);

// The directory of an executable's full path, without a trailing separator unless it is a root
// ("C:\", "/") or a share prefix.
QString ExeDir(const QString &exePath, PathStyle style = NativePathStyle);

// The file name of page N: medic_wine<N>.html.
QString pageFileName(int pageNumber);

// The folder of the pages: <dir>/txt, with exactly one separator after dir.
QString RecipePageFolder(const QString &dir, PathStyle style = NativePathStyle);

// <dir>/txt/medic_wine<N>.html with exactly one separator after dir.
QString RecipePagePath(const QString &dir, int pageNumber, PathStyle style = NativePathStyle);

} // namespace catalogue
