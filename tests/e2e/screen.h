#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace desktop {

QSize screenSize();

QImage screenshot();
// Saves a screenshot where a person can look at it after the run, and returns its path.
QString keepScreenshot(const QImage &image, const QString &name);

} // namespace desktop
