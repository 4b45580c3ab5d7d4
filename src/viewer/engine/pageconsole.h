#pragma once

#include <QString>
#include <QtGlobal>

namespace viewer {

// What a page writes to its console reaches the program's error output only as the page's, small and
// plain: a page may write as much and as fast as it likes, and any text at all, terminal control
// sequences and lines shaped like the program's own among them. Qt Core alone.
class PageConsole
{
public:
    // The most of one message (or its source) that is kept, in characters.
    static constexpr qsizetype MaxLength = 500;
    // The messages let through at once, and how many more each second.
    static constexpr int Burst = 20;
    static constexpr int PerSecond = 10;

    // `text` with every control character written as an escape (\n, \x1b, \u202e, and \\ for the
    // backslash), cut to `maxLength` characters with a note of how much was left out.
    static QString printable(const QString &text, qsizetype maxLength = MaxLength);

    // Whether a message that comes at `nowMs` (a steady clock's milliseconds) is let through; those
    // that are not are counted.
    bool admit(qint64 nowMs);
    // How many messages were left out since the last one let through, and forgets them.
    int takeLeftOut();

private:
    double m_allowance = Burst;
    qint64 m_lastMs = -1;
    int m_leftOut = 0;
};

} // namespace viewer
