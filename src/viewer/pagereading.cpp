#include "pagereading.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTextCursor>

#include <algorithm>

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
}

namespace {

bool movesTheReading(const QKeyEvent *event)
{
    static constexpr QKeySequence::StandardKey moves[] = {
        QKeySequence::MoveToPreviousLine,    QKeySequence::MoveToNextLine,      QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine,       QKeySequence::MoveToPreviousPage,  QKeySequence::MoveToNextPage,
        QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
    };
    return std::any_of(std::begin(moves), std::end(moves), [event](auto move) { return event->matches(move); });
}

} // namespace

void PageReading::keyPressEvent(QKeyEvent *event)
{
    const int before = textCursor().position();
    QPlainTextEdit::keyPressEvent(event);
    // A key that finds the reading position already where it goes (Ctrl+Home at the top) still tells
    // a screen reader where it is. Orca 49 and later start say-all from the last place they read in any
    // text, and take a text's own place only from its caret's moves: on a new page, going to its top
    // is how a person tells it to read from there.
    if (QAccessible::isActive() && textCursor().position() == before && movesTheReading(event)) {
        QAccessibleTextCursorEvent here(this, before);
        QAccessible::updateAccessibility(&here);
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
