/*
 * Reads pixels from the root window and sends made-up input, all over one xcb connection that the
 * object owns. xcb queues requests, so click() and key() end in sync(), whose round trip makes
 * sure the server has taken the input before they return. key() also asks keycode() to turn a
 * keysym into the code the server's current keyboard mapping gives it.
 */
#include "xdisplay.h"

#include <cstdio>
#include <cstdlib>
#include <xcb/xtest.h>

XDisplay::XDisplay()
    : m_connection(xcb_connect(nullptr, nullptr))
{
    // xcb_connect never returns null; a failed connection shows only through this check.
    if (xcb_connection_has_error(m_connection)) {
        std::fputs("bench: no X display\n", stderr);
        std::exit(1);
    }
    // The screen lies inside the connection's setup data: it is not freed separately and is valid
    // only until the disconnect.
    m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
}

XDisplay::~XDisplay()
{
    xcb_disconnect(m_connection);
}

QString XDisplay::vendor() const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    // The vendor string has no terminating zero, so its length must be passed.
    return QString::fromLatin1(xcb_setup_vendor(setup), xcb_setup_vendor_length(setup));
}

colourpages::Rgb XDisplay::pixel(int x, int y) const
{
    const auto cookie =
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_screen->root, int16_t(x), int16_t(y), 1, 1, ~0u);
    xcb_get_image_reply_t *reply = xcb_get_image_reply(m_connection, cookie, nullptr);
    colourpages::Rgb rgb;
    // A failed request leaves the default Rgb, the same colour the benchmark takes for an empty
    // screen.
    if (reply && xcb_get_image_data_length(reply) >= 3) {
        const uint8_t *data = xcb_get_image_data(reply);
        // The bytes are read as blue, green, red, the order of a little-endian 24 or 32 bit
        // screen.
        rgb = {data[2], data[1], data[0]};
    }
    std::free(reply);
    return rgb;
}

void XDisplay::click(int x, int y)
{
    // Detail 0 makes the position absolute. The move comes first because button events act
    // wherever the pointer stands.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_screen->root, int16_t(x), int16_t(y),
                        0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

std::chrono::steady_clock::time_point XDisplay::key(unsigned keysym)
{
    // The lookup is a round trip to the server, so it is done before the time is taken and stays
    // out of the measurement.
    const xcb_keycode_t code = keycode(keysym);
    const auto pressed = std::chrono::steady_clock::now();
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Sends the press at once, close to the noted time, instead of leaving it queued with the
    // release.
    xcb_flush(m_connection);
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
    return pressed;
}

void XDisplay::sync()
{
    // The server handles one connection's requests in order, so this reply proves that the earlier
    // ones are done. Its content is not used.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

xcb_keycode_t XDisplay::keycode(unsigned keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    // X keycodes run from 8 to 255, so the count is at most 248 and fits a byte.
    const auto cookie = xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count));
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(m_connection, cookie, nullptr);
    xcb_keycode_t found = 0;
    if (reply) {
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
        // The table holds keysyms_per_keycode entries for each code in turn. With 7 per code and a
        // lowest code of 8, a match at i = 30 is code 8 + 30 / 7 = 12. No match leaves 0, which is
        // no valid keycode.
        for (int i = 0; i < count * reply->keysyms_per_keycode && !found; ++i) {
            if (syms[i] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i / reply->keysyms_per_keycode);
        }
    }
    std::free(reply);
    return found;
}
