#include "listbox.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace ui {

namespace {

class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    explicit FixedHeightDelegate(ListBox *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_list->ItemHeight()};
    }

private:
    const ListBox *m_list;
};

// Keys that carry a character for the search: what a keyboard types, and Backspace, Enter and Escape.
bool carriesCharacter(const QKeyEvent *event)
{
    const QString text = event->text();
    return !text.isEmpty() && text != u"\t" && text != u"\x7f";
}

bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

ListBox::ListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A line too long for the list is cut off at its right edge, not shortened.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this));
    keepInputMethodOn();
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { m_titles.clear(); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { m_titles.clear(); });
}

int ListBox::ItemIndex() const
{
    // The current row can stand on an item that is not selected (focus alone puts it there).
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

void ListBox::setItemHeight(int height)
{
    m_itemHeight = height;
    doItemsLayout();
}

void ListBox::keyboardSearch(const QString &)
{
    // The list's own search would compete with the type-ahead search below.
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // A click beside the titles, or with another button, leaves the selection as it is; and once a title
    // is selected, one stays so (no click takes the selection away).
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    if (event && event->isPointerEvent()) {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        const bool left = event->type() == QEvent::MouseMove ? bool(mouse->buttons() & Qt::LeftButton)
                                                             : mouse->button() == Qt::LeftButton;
        if (!left)
            return QItemSelectionModel::NoUpdate;
    }
    const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::ClearAndSelect;
    return flags;
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    const int before = ItemIndex();
    QListWidget::mousePressEvent(event);
    // A click on the selected title counts too: it shows that title's page again.
    if (event->button() == Qt::LeftButton && (ItemIndex() != before || indexAt(event->position().toPoint()).isValid()))
        emit OnClick();
}

void ListBox::mouseMoveEvent(QMouseEvent *event)
{
    const int before = ItemIndex();
    QListWidget::mouseMoveEvent(event);
    if (ItemIndex() != before)
        emit OnClick();
}

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    const int before = ItemIndex();
    QListWidget::mouseReleaseEvent(event);
    if (ItemIndex() != before)
        emit OnClick();
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    if (carriesCharacter(event)) {
        if (typeAhead(event->text()))
            QListWidget::keyPressEvent(event);
        else
            event->accept();
        return;
    }
    const int before = ItemIndex();
    QListWidget::keyPressEvent(event);
    // A navigation key that lands on the item it started from (Home on the first) still selects it.
    if (isNavigationKey(event->key()) && currentRow() >= 0 && ItemIndex() != currentRow())
        setCurrentRow(currentRow(), QItemSelectionModel::ClearAndSelect);
    if (ItemIndex() != before)
        emit OnClick();
}

void ListBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty())
        typeAhead(event->commitString());
    event->accept();
}

QVariant ListBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The input method's candidates open beside the current title (the base gives the title's place
    // in the viewport, not in the list).
    if (query == Qt::ImCursorRectangle && currentIndex().isValid())
        return visualRect(currentIndex()).translated(viewport()->pos());
    return QListWidget::inputMethodQuery(query);
}

void ListBox::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    keepInputMethodOn();
}

void ListBox::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListWidget::currentChanged(current, previous);
    keepInputMethodOn();
}

void ListBox::keepInputMethodOn()
{
    // Characters typed through an input method (most Chinese is) come to the search too. The item view
    // turns input methods off whenever it takes the focus or its current item changes, as its items are
    // not editable; on again at once, the input method sees the list stay open to it.
    setAttribute(Qt::WA_InputMethodEnabled);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle);
}

bool ListBox::typeAhead(const QString &text)
{
    if (m_titles.isEmpty()) {
        m_titles.reserve(count());
        for (int i = 0; i < count(); ++i)
            m_titles.append(item(i)->text());
    }
    bool passOn = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // One code point at a time; a surrogate pair goes as a whole.
        const qsizetype length =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const TypeAhead::Step step = m_typeAhead.type(QStringView(text).mid(i, length), m_titles);
        i += length - 1;
        if (step.select)
            select(*step.select);
        passOn = step.passOn;
    }
    return passOn;
}

void ListBox::select(int position)
{
    setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(position));
    emit OnClick();
}

} // namespace ui
