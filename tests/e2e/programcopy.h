#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTemporaryDir>

namespace desktop {

// A copy of the program in a folder of its own, with a page folder of the test's making beside it.
class ProgramCopy
{
public:
    // The web engine's module beside the program, missing, or a file of that name that is no module.
    enum class Engine { Beside, Missing, Broken };
    // `folderName` may hold any characters a folder name can.
    explicit ProgramCopy(const QString &folderName = QStringLiteral("quelvaro"), Engine engine = Engine::Beside);
    bool isValid() const { return !m_executable.isEmpty(); }
    QString executable() const { return m_executable; }
    QString pagesFolder() const;
    // Page N is a plain page of one colour, which tells from the screen which page is shown.
    void writeColourPages();
    // Page N's file holds `html`; false when it cannot be written.
    bool writePage(int pageNumber, const QByteArray &html) const;
    static QColor colourOf(int pageNumber);

private:
    QTemporaryDir m_root;
    QString m_executable;
};

} // namespace desktop
