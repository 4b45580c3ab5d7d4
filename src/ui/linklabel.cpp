/*
 * Turns a left press and a left release inside the label into OnClick, emitted last, when the
 * press is already forgotten and QLabel is done.
 */
#include "linklabel.h"

#include <QMouseEvent>

namespace ui {

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool clicked = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (clicked)
        emit OnClick();
}

} // namespace ui
