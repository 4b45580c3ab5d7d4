#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace ui {

// A tab row whose tabs are drawn as push buttons, one row at the top.
class ButtonTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit ButtonTabBar(QWidget *parent = nullptr);

    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }
    // The part of a tab that is drawn as its button.
    QRect buttonRect(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_rowHeight = 0;
};

// The tab container: the button row above a page area that shows the selected sheet.
class PageControl : public QTabWidget
{
    Q_OBJECT
    // The row of tab buttons takes this much; the rest of the control is the page area.
    Q_PROPERTY(int tabRowHeight READ tabRowHeight WRITE setTabRowHeight)

public:
    explicit PageControl(QWidget *parent = nullptr);

    ButtonTabBar *buttonTabBar() const { return m_tabBar; }
    int tabRowHeight() const;
    void setTabRowHeight(int height);

private:
    ButtonTabBar *m_tabBar;
};

} // namespace ui
