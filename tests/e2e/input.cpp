#include "input.h"

#include "designvalues.h"
#include "harness_p.h"
#include "tools.h"
#include "window.h"

#include <QList>
#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace desktop {

using namespace detail;

void activate(const Window &window)
{
    tool(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, window.id});
    pause(100ms);
}

void key(const QString &keys)
{
    // Names separated by spaces are pressed in turn: "ctrl+a Delete" is two presses, 30 ms apart.
    tool(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"30"_s} + keys.split(u' ', Qt::SkipEmptyParts));
}

// The tool sleeps in seconds, so 1500 ms is passed as 1.5.
void hold(const QString &key, std::chrono::milliseconds length)
{
    // One run of the tool, so that nothing of this process's own comes between press and release.
    tool(u"xdotool"_s,
         {u"keydown"_s, key, u"sleep"_s, QString::number(double(length.count()) / 1000.0), u"keyup"_s, key});
}

void type(const QString &text)
{
    tool(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"60"_s, text});
}

void mapCharacters(const QString &characters)
{
    const QStringList lines = tool(u"xmodmap"_s, {u"-pke"_s}).split(u'\n');
    QList<int> free;
    for (const QString &line : lines) {
        const QStringList parts = line.simplified().split(u' ');
        // A keycode with nothing on it splits into just three parts, as "keycode 97 =" does; one
        // with keysyms has more.
        if (parts.size() == 3 && parts[0] == u"keycode" && parts[2] == u"=")
            free.append(parts[1].toInt());
    }
    for (const char32_t character : characters.toUcs4()) {
        if (free.isEmpty())
            return;
        // At least four hex digits in capitals: 药 (U+836F) becomes "U836F".
        const QString keysym = u"U%1"_s.arg(uint(character), 4, 16, QChar(u'0')).toUpper();
        // A character already on the map under this name keeps its key and uses up no free one.
        if (lines.join(u'\n').contains(u' ' + keysym))
            continue;
        tool(u"xmodmap"_s, {u"-e"_s, u"keycode %1 = %2"_s.arg(free.takeLast()).arg(keysym)});
    }
}

QString keyOf(const QString &keysym)
{
    for (const QString &line : tool(u"xmodmap"_s, {u"-pke"_s}).split(u'\n')) {
        const QStringList parts = line.simplified().split(u' ');
        if (parts.size() > 3 && parts[0] == u"keycode" && parts[3] == keysym)
            return parts[1];
    }
    return keysym;
}

void movePointer(const QPoint &screenPoint)
{
    // Not --sync: that waits until the pointer moves, for ever when it is there already.
    tool(u"xdotool"_s, {u"mousemove"_s, QString::number(screenPoint.x()), QString::number(screenPoint.y())});
}

void click(const QPoint &screenPoint, int button)
{
    movePointer(screenPoint);
    pause(150ms);
    tool(u"xdotool"_s, {u"click"_s, QString::number(button)});
}

void waitOutTypeAhead()
{
    // The pause is counted from the last key's arrival; 100 ms more covers its way through the X server.
    QTest::qWait(int((design::TypeAheadPause + std::chrono::milliseconds(100)).count()));
}

} // namespace desktop
