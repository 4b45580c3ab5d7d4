/*
 * Lays out a private program folder in a temporary directory: the executable, its `txt` page
 * folder and, depending on the engine case, a module file beside it. The directory goes when the
 * object does, so the copy must not outlive it.
 */
#include "programcopy.h"

#include "colourpages.h"
#include "program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace desktop {

// The executable's path is set last, so any step that fails before it leaves isValid() false.
ProgramCopy::ProgramCopy(const QString &folderName, Engine engine)
{
    const QString folder = m_root.filePath(folderName);
    if (!m_root.isValid() || !QDir().mkpath(folder + u"/txt"))
        return;
    const QString executable = folder + u"/quelvaro";
    const QString module = QString::fromUtf8(QUELVARO_ENGINE_MODULE);
    const QString besideProgram = folder + u'/' + QFileInfo(module).fileName();
    if (engine == Engine::Beside && !QFile::copy(module, besideProgram))
        return;
    if (engine == Engine::Broken) {
        QFile broken(besideProgram);
        // The literal is split because E is a hex digit and would otherwise be read as part of the
        // \x7f escape.
        if (!broken.open(QIODevice::WriteOnly)
            || broken.write("\x7f"
                            "ELF, but only the first bytes of one")
                   < 0)
            return;
    }
    if (QFile::copy(programPath(), executable))
        m_executable = executable;
}

// Derived from the executable's path, so it means something only while isValid() holds.
QString ProgramCopy::pagesFolder() const
{
    return QFileInfo(m_executable).dir().filePath(u"txt"_s);
}

QColor ProgramCopy::colourOf(int pageNumber)
{
    const colourpages::Rgb c = colourpages::colourOf(pageNumber);
    return {c.red, c.green, c.blue};
}

void ProgramCopy::writeColourPages()
{
    colourpages::write(pagesFolder());
}

bool ProgramCopy::writePage(int pageNumber, const QByteArray &html) const
{
    QFile file(pagesFolder() + u"/medic_wine%1.html"_s.arg(pageNumber));
    // A short write counts as failure too, as does the -1 of an error.
    return file.open(QIODevice::WriteOnly) && file.write(html) == html.size();
}

} // namespace desktop
