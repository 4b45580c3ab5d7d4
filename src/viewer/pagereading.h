#pragma once

#include <QPlainTextEdit>
#include <QPointer>

namespace viewer {

// The page's text for a screen reader: the view's own text, read-only, under the view where no one
// sees it, with a caret that the arrow keys, Home, End and the page keys move by line. Screen readers
// read a text with a caret line by line and whole (say-all); the web engine offers its pages' text
// to them only in editable fields.
class PageReading : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit PageReading(QWidget *parent = nullptr);

    // The page's text, read from its start; its first line names it.
    void setPageText(const QString &text);
    // Tab goes on to `view`, the page itself, whose links come next. (The engine makes the widget that
    // takes the page's focus anew, at the end of the window's focus chain.)
    void setNextStop(QWidget *view) { m_next = view; }

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;

signals:
    // The reading position moved to the place `fraction` of the way down the text.
    void readingMoved(qreal fraction);

private:
    QPointer<QWidget> m_next;
};

} // namespace viewer
