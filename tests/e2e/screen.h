#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace desktop {

QSize screenSize();

QImage screenshot();
// Whether a part of a screenshot holds a drawing: more than one colour, where a window not yet drawn
// or the empty desktop has one.
bool isDrawn(const QImage &image);
// Saves a screenshot where a person can look at it after the run, and returns its path.
QString keepScreenshot(const QImage &image, const QString &name);

} // namespace desktop
