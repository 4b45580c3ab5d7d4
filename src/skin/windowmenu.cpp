#include "windowmenu.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace skin {
namespace {

// Moves the window from where the pointer is when it next moves. A move request started at once would
// start from the last place the window saw the pointer, which is where the menu was opened: the menu
// held the pointer since, and some window managers (xfwm4, kwin) move the window by that distance too,
// or bring the pointer back there. The window's own events tell it where the pointer is: no grab of
// ours, whose later time would make the window manager's own grab for the move fail (xfwm4).
class MoveFromPointer : public QObject
{
public:
    MoveFromPointer(QWidget *window, QWindow *handle)
        : QObject(window)
        , m_handle(handle)
    {
        handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
            end();
            m_handle->startSystemMove();
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyRelease:
            return true;
        case QEvent::KeyPress:
            // As the system's own move does, a key given up front ends it.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                end();
            return true;
        case QEvent::Hide:
        case QEvent::FocusOut:
            end();
            return false;
        default:
            return false;
        }
    }

private:
    void end()
    {
        m_handle->removeEventFilter(this);
        deleteLater();
    }

    QWindow *m_handle;
};

} // namespace

QMenu *makeWindowMenu(QWidget *window, bool minimizes, bool movesWithoutButton)
{
    auto *menu = new QMenu(window);
    const bool normal = !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    if (minimizes)
        menu->addAction(u"Restore"_s, window, &QWidget::showNormal)->setEnabled(!normal);
    QAction *move = menu->addAction(u"Move"_s, window, [window] {
        // Once the menu has let the pointer go.
        QTimer::singleShot(0, window, [window] {
            if (QWindow *handle = window->windowHandle())
                new MoveFromPointer(window, handle);
        });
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
