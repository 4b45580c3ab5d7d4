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
    // The window's scale, which the buttons' padding and gaps follow.
    void setScale(qreal scale);
    // The part of a tab that is drawn as its button.
    QRect buttonRect(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    int scaled(int designPixels) const { return qRound(designPixels * m_scale); }

    int m_rowHeight = 0;
    qreal m_scale = 1;
};

// The tab container: the button row above a page area that shows the selected sheet.
class PageControl : public QTabWidget
{
    Q_OBJECT
    // The row of tab buttons takes this much; the rest of the control is the page area. Set once, by the
    // window's description: nothing follows its changes.
    Q_PROPERTY(int tabRowHeight READ tabRowHeight WRITE setTabRowHeight) // clazy:exclude=qproperty-without-notify

public:
    explicit PageControl(QWidget *parent = nullptr);

    ButtonTabBar *buttonTabBar() const { return m_tabBar; }
    int tabRowHeight() const;
    void setTabRowHeight(int height);
    void setScale(qreal scale) { m_tabBar->setScale(scale); }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    ButtonTabBar *m_tabBar;
};

} // namespace ui
