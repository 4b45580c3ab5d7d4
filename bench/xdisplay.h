#pragma once

#include "colourpages.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <xcb/xcb.h>

// The X display: one pixel at a time, and keys and clicks through the test extension. In-process rather
// than through the end-to-end tests' desktop tools: a tool's process start would fall inside the
// timings.
class XDisplay
{
public:
    // Connects to DISPLAY; without one the benchmark ends.
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    int width() const { return m_screen->width_in_pixels; }
    int height() const { return m_screen->height_in_pixels; }
    QString vendor() const;

    colourpages::Rgb pixel(int x, int y) const;
    colourpages::Rgb centre() const { return pixel(width() / 2, height() / 2); }

    void click(int x, int y);
    void movePointer(int x, int y);
    // Asks the window manager to minimize the top-level windows of the process `pid`; how many it asked for.
    int minimizeWindowsOf(qint64 pid);
    // Presses and releases the key; when the press went to the server, on the machine's steady clock.
    std::chrono::steady_clock::time_point key(unsigned keysym);

private:
    // Waits until the server has handled everything sent so far.
    void sync();
    xcb_keycode_t keycode(unsigned keysym);
    xcb_atom_t atom(const char *name);

    xcb_connection_t *m_connection;
    xcb_screen_t *m_screen;
};
