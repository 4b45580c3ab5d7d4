#include "pagereading.h"

#include <QAccessible>
#include <QTextBlock>

namespace viewer {

PageReading::PageReading(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("PageReading"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    // Tab leaves it for the page's links, as from any other control.
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const int lines = blockCount();
        emit readingMoved(lines > 1 ? qreal(textCursor().blockNumber()) / (lines - 1) : 0);
    });
}

void PageReading::setPageText(const QString &text)
{
    // Blank lines read as nothing: they are left out.
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    setPlainText(lines.join(u'\n'));
    setAccessibleName(lines.value(0));
    // A screen reader keeps the reading position it last heard (Orca 51 went on from the last
    // page's): the new page's start is told.
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, 0);
        QAccessible::updateAccessibility(&moved);
    }
}

bool PageReading::focusNextPrevChild(bool next)
{
    if (next && m_next && m_next->isVisible()) {
        m_next->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QPlainTextEdit::focusNextPrevChild(next);
}

} // namespace viewer
