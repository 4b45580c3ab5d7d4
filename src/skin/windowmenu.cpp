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
// or bring the pointer back there. Holding the pointer until it moves tells the window where it is.
class MoveFromPointer : public QObject
{
public:
    explicit MoveFromPointer(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
        window->grabMouse();
        window->grabKeyboard();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
            end();
            if (QWindow *handle = m_window->windowHandle())
                handle->startSystemMove();
            return true;
        case QEvent::KeyPress:
            // As the system's own move does, a key given up front ends it.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                end();
            return true;
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            end();
            return false;
        default:
            return false;
        }
    }

private:
    void end()
    {
        m_window->removeEventFilter(this);
        m_window->releaseKeyboard();
        m_window->releaseMouse();
        deleteLater();
    }

    QWidget *m_window;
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
        QTimer::singleShot(0, window, [window] { new MoveFromPointer(window); });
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
