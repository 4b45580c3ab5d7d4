#include "pagecontrol.h"

#include <QAccessible>
#include <QApplication>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace ui {

namespace {

// Spacing of the buttons inside the row, in pixels at the design size.
constexpr int ButtonGap = 3;
constexpr int TextPadding = 12;

} // namespace

ButtonTabBar::ButtonTabBar(QWidget *parent)
    : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(false);
}

void ButtonTabBar::setRowHeight(int height)
{
    m_rowHeight = height;
    updateGeometry();
    update();
}

void ButtonTabBar::setScale(qreal scale)
{
    m_scale = scale;
    updateGeometry();
    update();
}

QSize ButtonTabBar::tabSizeHint(int index) const
{
    const int textWidth = fontMetrics().horizontalAdvance(tabText(index));
    const int height = m_rowHeight > 0 ? m_rowHeight : fontMetrics().height() + 2 * scaled(TextPadding);
    return {textWidth + 2 * scaled(TextPadding) + scaled(ButtonGap), height};
}

QSize ButtonTabBar::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

QRect ButtonTabBar::buttonRect(int index) const
{
    // The button keeps a gap to its right neighbour and sits at the top of the row, a button's height
    // of the font plus padding, like a push button next to it.
    const QRect tab = tabRect(index);
    const int gap = scaled(ButtonGap);
    const int buttonHeight = std::min(tab.height() - gap, fontMetrics().height() + 2 * gap + scaled(2));
    return {tab.left(), tab.top() + gap, tab.width() - gap, buttonHeight};
}

void ButtonTabBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        // The tab's own option knows hover and focus; the button takes those and shows "selected" as down.
        QStyleOptionTab tab;
        initStyleOption(&tab, i);
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = buttonRect(i);
        option.text = tab.text;
        option.state =
            tab.state
            & (QStyle::State_Enabled | QStyle::State_Active | QStyle::State_MouseOver | QStyle::State_HasFocus);
        option.state |=
            (tab.state & QStyle::State_Selected) ? QStyle::State_Sunken | QStyle::State_On : QStyle::State_Raised;
        painter.drawControl(QStyle::CE_PushButton, option);
    }
}

PageControl::PageControl(QWidget *parent)
    : QTabWidget(parent)
    , m_tabBar(new ButtonTabBar(this))
{
    setTabBar(m_tabBar);
    setDocumentMode(true);
    // The tab row's name on the accessibility bus is its selected tab's: a screen reader is told when
    // it changes, as it caches names.
    connect(this, &QTabWidget::currentChanged, this, [this] {
        QAccessibleEvent nameChanged(m_tabBar, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nameChanged);
    });
}

bool PageControl::focusNextPrevChild(bool next)
{
    // The page being left is hidden before the one selected shows, and would hand the focus on to the
    // window's next control (a screen reader then names it) before the new page takes it. The focus
    // waits on the old page for the new one.
    const QWidget *focus = QApplication::focusWidget();
    for (int index = 0; focus && index < count(); ++index) {
        if (index != currentIndex() && widget(index)->isAncestorOf(focus))
            return true;
    }
    return QTabWidget::focusNextPrevChild(next);
}

int PageControl::tabRowHeight() const
{
    return m_tabBar->rowHeight();
}

void PageControl::setTabRowHeight(int height)
{
    m_tabBar->setRowHeight(height);
}

} // namespace ui
