#pragma once

#include "captionhints.h"
#include "platform/windowsystem.h"
#include "skin/skin.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTimer>

class QLabel;
class QMenu;
class QMouseEvent;
class QWidget;

namespace skin {

// The frame the skin draws round one window in place of the window manager's: a caption strip with
// the window's icon, its caption and the close, maximize and minimize buttons, and borders. The
// client area keeps its size and the place of its upper left corner.
class SkinFrame : public QObject
{
    Q_OBJECT

public:
    enum CaptionButton { None = -1, Close, Maximize, Minimize };
    // Marks the window menu among the program's menus.
    static constexpr char WindowMenuProperty[] = "quelvaro.windowMenu";

    SkinFrame(QWidget *window, const Skin &skin, bool hints);

    // Where a caption button stands, in the window's coordinates; empty for a button the window lacks.
    QRect buttonRect(CaptionButton button) const;
    QRect iconRect() const;
    QRect captionRect() const;

    // The pointer has moved onto one of the window's controls, and so off the caption's buttons. (The
    // window itself is told nothing when the pointer moves from it into a control.)
    void pointerEnteredControl();
    QMenu *windowMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One step of the caption buttons' timer: the hover as the pointer really is, and the hint's schedule.
    void captionStep();
    // Starts the steps again where the pointer may have come onto a button.
    void wakeCaptionTimer();
    void takeOverFrame();
    void paint();
    void updateMask();
    // The window's outline: its mask, and where the mask cuts nothing from the screen, what paint()
    // leaves standing.
    void setOutline(const QRegion &outline);
    // A caption button's picture on the screen, in the window's device pixels.
    QRect buttonPicture(CaptionButton button) const;
    CaptionButton buttonAt(const QPointF &position) const;
    // Where the pointer really is, whatever events the window was or was not sent.
    CaptionButton buttonUnderPointer() const;
    void setHovered(CaptionButton button);
    // The pointer over the frame: hover, the start of a drag by the caption, a caption button's press.
    void pointerMoved(const QMouseEvent &mouse);
    bool buttonPressed(const QMouseEvent &mouse);
    bool buttonReleased(const QMouseEvent &mouse);
    void press(CaptionButton button);
    void showWindowMenu(const QPoint &globalPosition);
    // The window menu closes: by the second click of a double click on the icon among others.
    void windowMenuClosing();
    QString hintText(CaptionButton button) const;

    QWidget *m_window;
    const Skin m_skin;
    const bool m_hints;
    // The caption's buttons, from the right edge.
    const QList<CaptionButton> m_buttons;
    const bool m_frameHasCutOut;
    const platform::WindowSystem m_windowSystem;
    QRegion m_outline;
    CaptionButton m_hovered = None;
    CaptionButton m_pressed = None;
    bool m_dragPending = false;
    // Since the click on the icon that opened the window menu.
    QElapsedTimer m_sinceIconPress;
    QPoint m_lastPointer;
    QTimer m_captionTimer;
    CaptionHintSchedule m_schedule;
    QLabel *m_hint = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace skin
