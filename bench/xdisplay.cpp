/*
 * Reads pixels from the X server and sends it pointer, button and key events over one connection,
 * opened in the constructor and shared by the methods. Requests that need an answer wait for the
 * reply, which is freed here. The input methods end with a round trip, so on return the server has
 * handled their events, though the program that receives them may not have.
 */
#include "xdisplay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xtest.h>

XDisplay::XDisplay()
    : m_connection(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(m_connection)) {
        std::fputs("bench: no X display\n", stderr);
        std::exit(1);
    }
    // The screen data belongs to the connection, so m_screen is valid only until the disconnect.
    m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
}

XDisplay::~XDisplay()
{
    xcb_disconnect(m_connection);
}

QString XDisplay::vendor() const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    return QString::fromLatin1(xcb_setup_vendor(setup), xcb_setup_vendor_length(setup));
}

colourpages::Rgb XDisplay::pixel(int x, int y) const
{
    const auto cookie =
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_screen->root, int16_t(x), int16_t(y), 1, 1, ~0u);
    xcb_get_image_reply_t *reply = xcb_get_image_reply(m_connection, cookie, nullptr);
    colourpages::Rgb rgb;
    // Without a reply, or with fewer than three bytes, the colour stays as it was default-made.
    // Otherwise the bytes are taken as blue, green, red: 30, 20, 10 gives red 10, green 20, blue
    // 30.
    if (reply && xcb_get_image_data_length(reply) >= 3) {
        const uint8_t *data = xcb_get_image_data(reply);
        rgb = {data[2], data[1], data[0]};
    }
    std::free(reply);
    return rgb;
}

void XDisplay::click(int x, int y)
{
    // The button events below give no position and act where the pointer stands, so the move must
    // go first.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_screen->root, int16_t(x), int16_t(y),
                        0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

void XDisplay::movePointer(int x, int y)
{
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_screen->root, int16_t(x), int16_t(y),
                        0);
    sync();
}

int XDisplay::minimizeWindowsOf(qint64 pid)
{
    const xcb_atom_t clients = atom("_NET_CLIENT_LIST");
    const xcb_atom_t windowPid = atom("_NET_WM_PID");
    const xcb_atom_t changeState = atom("WM_CHANGE_STATE");
    xcb_get_property_reply_t *list = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_screen->root, clients, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    int asked = 0;
    if (list) {
        const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(list));
        // The length is in bytes: 12 bytes are three windows. The 1024 in the request counts
        // four-byte units, so at most 1024 windows are looked at.
        const int count = xcb_get_property_value_length(list) / int(sizeof(xcb_window_t));
        for (int i = 0; i < count; ++i) {
            xcb_get_property_reply_t *owner = xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, windows[i], windowPid, XCB_ATOM_CARDINAL, 0, 1),
                nullptr);
            // A window without the property, or one gone since the list was read, gives no
            // four-byte value and is skipped.
            const bool ours = owner && xcb_get_property_value_length(owner) == 4
                              && *static_cast<const uint32_t *>(xcb_get_property_value(owner)) == uint32_t(pid);
            std::free(owner);
            if (!ours)
                continue;
            // As the ICCCM asks a client to: IconicState, to the root, for the window manager.
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = windows[i];
            message.type = changeState;
            message.data.data32[0] = 3;
            xcb_send_event(m_connection, 0, m_screen->root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&message));
            ++asked;
        }
    }
    std::free(list);
    sync();
    return asked;
}

xcb_atom_t XDisplay::atom(const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

std::chrono::steady_clock::time_point XDisplay::key(unsigned keysym)
{
    // Looked up before the clock is read: the lookup waits for a reply from the server, which
    // would otherwise count as part of the time measured.
    const xcb_keycode_t code = keycode(keysym);
    const auto pressed = std::chrono::steady_clock::now();
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
    return pressed;
}

void XDisplay::sync()
{
    // The server handles one connection's requests in order, so this reply means that the earlier
    // ones are done. The focus itself is thrown away.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

xcb_keycode_t XDisplay::keycode(unsigned keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto cookie = xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count));
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(m_connection, cookie, nullptr);
    xcb_keycode_t found = 0;
    if (reply) {
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
        for (int i = 0; i < count * reply->keysyms_per_keycode && !found; ++i) {
            // The table holds keysyms_per_keycode entries for each keycode in turn. With a lowest
            // keycode of 8 and 7 entries each, index 212 gives 8 + 212 / 7 = 38. The first match
            // wins; 0 is returned when no key has the keysym.
            if (syms[i] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i / reply->keysyms_per_keycode);
        }
    }
    std::free(reply);
    return found;
}
