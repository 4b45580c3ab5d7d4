#pragma once

#include "typeahead.h"

#include <QListWidget>

namespace ui {

// A single-selection list of text lines, one line per item, each ItemHeight pixels high. It raises
// OnClick for every change of the selection that the user makes with the mouse or the navigation
// keys, for every click on a title, and for every title its type-ahead search selects; never for a
// change that the program makes.
class ListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit ListBox(QWidget *parent = nullptr);

    // The selected position, -1 when nothing is selected.
    int ItemIndex() const;

    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

    // The search's clock can be replaced, so that its pause can be tested without waiting.
    void setTypeAheadClock(TypeAhead::Clock clock) { m_typeAhead = TypeAhead(std::move(clock)); }

    void keyboardSearch(const QString &search) override;

signals:
    void OnClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    // Runs the search for each character of `text`; tells whether the list still sees the last one.
    bool typeAhead(const QString &text);
    void keepInputMethodOn();
    void select(int position);

    int m_itemHeight = 19;
    TypeAhead m_typeAhead;
    QStringList m_titles;
};

} // namespace ui
