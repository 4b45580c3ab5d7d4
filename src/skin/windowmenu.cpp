#include "windowmenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace skin {

QMenu *makeWindowMenu(QWidget *window, bool minimizes, bool movesWithoutButton)
{
    auto *menu = new QMenu(window);
    const bool normal = !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    if (minimizes)
        menu->addAction(u"Restore"_s, window, &QWidget::showNormal)->setEnabled(!normal);
    QAction *move = menu->addAction(u"Move"_s, window, [window] {
        if (QWindow *handle = window->windowHandle())
            handle->startSystemMove();
    });
    // A compositor that moves a window only while a button it saw pressed is held drops the request:
    // the item is then offered disabled rather than doing nothing.
    move->setEnabled(movesWithoutButton);
    if (minimizes) {
        menu->addAction(u"Minimize"_s, window, &QWidget::showMinimized);
        menu->addAction(u"Maximize"_s)->setEnabled(false);
    }
    menu->addSeparator();
    menu->addAction(u"Close\tAlt+F4"_s, window, &QWidget::close);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

} // namespace skin
