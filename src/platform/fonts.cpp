#include "platform/fonts.h"

#include <QFont>
#include <QStringList>

namespace platform {

void installFontSubstitutes()
{
    QStringList standIns;
    for (const QStringView face : WindowFaceStandIns)
        standIns.append(face.toString());
    QFont::insertSubstitutions(WindowFace.toString(), standIns);
}

} // namespace platform
