#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// The program's own images (its icon, the skin's art) are PNG files, read by the toolkit's own PNG
// reader alone; a null image when the data is not a readable PNG. The toolkit's usual way first asks
// every installed image plugin whether it reads the format, which loads them all: on Debian 13 that is
// the PDF plugin too, with the PDF, network and TLS libraries behind it (some 25 ms of the start).
QImage readPng(const QByteArray &data);
QImage readPng(const QString &fileName);

} // namespace platform
