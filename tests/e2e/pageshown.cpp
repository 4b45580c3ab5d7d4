/*
 * Tells which page is up from the pixels of the screen alone, taking a fresh screenshot on each
 * poll until it matches or time runs out. `pageView` must therefore be in screen coordinates.
 */
#include "pageshown.h"

#include "colourpages.h"
#include "designvalues.h"
#include "screen.h"

#include <QColor>
#include <QImage>
#include <QTest>

namespace desktop {

int shownColourPage(const QRect &pageView, int expected, std::chrono::milliseconds timeout)
{
    const QPoint inView = pageView.center();
    // Outlives the polling, so that after a timeout the caller gets the page last seen, not just a
    // failure.
    int shown = 0;
    [[maybe_unused]] const bool reached = QTest::qWaitFor(
        [&] {
            const QColor colour = screenshot().pixelColor(inView);
            shown = colourpages::pageOf({colour.red(), colour.green(), colour.blue()}).value_or(0);
            return shown == expected;
        },
        int(timeout.count()));
    return shown;
}

bool waitForPageHeading(const QRect &pageView, std::chrono::milliseconds timeout)
{
    return QTest::qWaitFor(
        [&] {
            const QImage shot = screenshot();
            // With the view's corner at (200, 100), this searches (210, 110) to (499, 159); one
            // pixel of the exact colour is enough.
            for (int x = 10; x < 300; ++x) {
                for (int y = 10; y < 60; ++y) {
                    if (shot.pixelColor(pageView.topLeft() + QPoint(x, y)) == design::Highlight)
                        return true;
                }
            }
            return false;
        },
        int(timeout.count()));
}

} // namespace desktop
