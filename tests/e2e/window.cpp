/*
 * Answers what a window is called and where it stands by running X11 command-line tools on its id
 * and parsing their text, afresh on each call.
 */
#include "window.h"

#include "harness_p.h"
#include "tools.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace desktop {

using namespace detail;

QString name(const Window &window)
{
    return tool(u"xdotool"_s, {u"getwindowname"_s, window.id}).trimmed();
}

QRect clientGeometry(const Window &window)
{
    const QString info = tool(u"xwininfo"_s, {u"-id"_s, window.id});
    return {numberAfterLabel(info, u"Absolute upper-left X:"_s), numberAfterLabel(info, u"Absolute upper-left Y:"_s),
            numberAfterLabel(info, u"Width:"_s), numberAfterLabel(info, u"Height:"_s)};
}

QMargins frameExtents(const Window &window)
{
    const QString property = tool(u"xprop"_s, {u"-id"_s, window.id, u"_NET_FRAME_EXTENTS"_s});
    const QRegularExpressionMatch match =
        QRegularExpression(uR"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))"_s).match(property);
    // A window without the property counts as unframed, so frameGeometry() then equals the client
    // area.
    if (!match.hasMatch())
        return {};
    // The property lists left, right, top, bottom, but QMargins takes left, top, right, bottom:
    // "1, 2, 24, 5" gives top 24 and right 2.
    return {match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(), match.captured(4).toInt()};
}

QRect frameGeometry(const Window &window)
{
    return clientGeometry(window).marginsAdded(frameExtents(window));
}

} // namespace desktop
