#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

namespace desktop {

struct Window
{
    QString id;
    bool isNull() const { return id.isEmpty(); }
};

QString name(const Window &window);
// Where the client area stands on the screen, and its size.
QRect clientGeometry(const Window &window);
// The window manager's frame around the client area.
QMargins frameExtents(const Window &window);
QRect frameGeometry(const Window &window);

} // namespace desktop
