#pragma once

#include <QLabel>

// A text label that reports a click: the left button pressed and released on it.
class Label : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void OnClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
