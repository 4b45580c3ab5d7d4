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

// The window menu's Move, as the system's own does it: the arrow keys move the window by steps, Enter
// keeps the place and Esc puts the window back; or the pointer, once it moves, takes the window along.
// The pointer's move is the window manager's, started from where the pointer is when it next moves: a
// move started at once would start from the last place the window saw the pointer, where the menu was
// opened (the menu held the pointer since), and some window managers (xfwm4, kwin) move the window by
// that distance too, or bring the pointer back there. The window's own events tell it where the
// pointer is: no grab of ours, whose later time would make the window manager's own grab for the move
// fail (xfwm4).
class MenuMove : public QObject
{
public:
    // A step of the arrow keys, in the window's pixels.
    static constexpr int Step = 8;

    MenuMove(QWidget *window, QWindow *handle, bool placesWindows)
        : QObject(window)
        , m_window(window)
        , m_handle(handle)
        , m_placesWindows(placesWindows)
        , m_start(window->pos())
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
            keyPressed(static_cast<QKeyEvent *>(event)->key());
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
    void keyPressed(int key)
    {
        QPoint step;
        switch (key) {
        case Qt::Key_Left:
            step = {-Step, 0};
            break;
        case Qt::Key_Right:
            step = {Step, 0};
            break;
        case Qt::Key_Up:
            step = {0, -Step};
            break;
        case Qt::Key_Down:
            step = {0, Step};
            break;
        case Qt::Key_Escape:
            if (m_placesWindows)
                m_window->move(m_start);
            end();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            end();
            return;
        default:
            // Any other key is the move's, and does nothing, as in the system's own.
            return;
        }
        // Where the compositor alone places windows, the keys have nothing to move.
        if (m_placesWindows)
            m_window->move(m_window->pos() + step);
    }

    void end()
    {
        m_handle->removeEventFilter(this);
        deleteLater();
    }

    QWidget *m_window;
    QWindow *m_handle;
    const bool m_placesWindows;
    const QPoint m_start;
};

} // namespace

QMenu *makeWindowMenu(QWidget *window, bool minimizes, const platform::WindowSystem &windowSystem)
{
    auto *menu = new QMenu(window);
    const bool normal = !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    if (minimizes)
        menu->addAction(u"Restore"_s, window, &QWidget::showNormal)->setEnabled(!normal);
    const bool placesWindows = windowSystem.placesWindows;
    QAction *move = menu->addAction(u"Move"_s, window, [window, placesWindows] {
        // Once the menu has let the pointer and the keys go.
        QTimer::singleShot(0, window, [window, placesWindows] {
            if (QWindow *handle = window->windowHandle())
                new MenuMove(window, handle, placesWindows);
        });
    });
    // A compositor that moves a window only while a button it saw pressed is held drops the request:
    // the item is then offered disabled rather than doing nothing.
    move->setEnabled(windowSystem.movesWithoutButton);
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
