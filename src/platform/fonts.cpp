/*
 * Gives Qt an ordered list of families to try when WindowFace is not installed; text already in
 * that face is unaffected.
 */
#include "platform/fonts.h"

#include <QFont>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace platform {

void installFontSubstitutes()
{
    QFont::insertSubstitutions(WindowFace.toString(), {u"Microsoft YaHei"_s, u"Noto Sans CJK SC"_s,
                                                       u"Source Han Sans SC"_s, u"WenQuanYi Micro Hei"_s});
}

} // namespace platform
