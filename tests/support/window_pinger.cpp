/*
 * Measures over its own X connection how fast a window answers _NET_WM_PING, and can cover part of
 * the screen for a while. The constructor connects, finds the root window and looks up the two
 * atoms that Ping puts in its messages. Ping and Cover use the connection without testing it, so
 * they need a constructor that succeeded. Both block the calling thread.
 */
#include "window_pinger.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace stemning::testing {

WindowPinger::WindowPinger(const std::string &display) {
    int screenNumber = 0;
    connection_ = xcb_connect(display.c_str(), &screenNumber);
    // xcb_connect returns an object even when it fails, and that object must still be released
    // with xcb_disconnect; the null pointer then tells the destructor there is nothing left to
    // close.
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;
    white_ = screens.data->white_pixel;
    // The answer is sent to the root window, for the clients that listen to its structure.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    protocols_ = Atom("WM_PROTOCOLS");
    ping_ = Atom("_NET_WM_PING");
}

WindowPinger::~WindowPinger() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

// Waits for the server's reply. An atom that does not exist yet is created, and a failed request
// gives 0, which is no atom.
xcb_atom_t WindowPinger::Atom(const char *name) {
    const auto cookie = xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : 0;
    std::free(reply);
    return atom;
}

std::optional<std::chrono::milliseconds> WindowPinger::Ping(xcb_window_t window, std::chrono::milliseconds limit) {
    // A new number for each ping keeps a late answer to an earlier one, which timed out, from
    // being taken for this one.
    const std::uint32_t stamp = ++serial_;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols_;
    message.data.data32[0] = ping_;
    message.data.data32[1] = stamp;
    message.data.data32[2] = window;
    const auto start = std::chrono::steady_clock::now();
    // With an empty event mask the message goes to the client that created the window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection_);
    const auto end = start + limit;
    while (std::chrono::steady_clock::now() < end) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            // The top bit marks events sent by another client and must be masked off: a client
            // message is type 33, but a sent one arrives as 161, and 161 & 0x7F is 33.
            const bool answer = (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                                reinterpret_cast<xcb_client_message_event_t *>(event)->data.data32[0] == ping_ &&
                                reinterpret_cast<xcb_client_message_event_t *>(event)->data.data32[1] == stamp;
            std::free(event);
            if (answer) {
                return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            }
        }
        // Waits for the socket only after the queue is drained, since events xcb has already read
        // would not wake poll. The 5 ms step lets the loop look at the deadline again, so a
        // timeout can run slightly over `limit`.
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        poll(&fd, 1, 5);
    }
    return std::nullopt;
}

void WindowPinger::Cover(int x, int y, int width, int height, std::chrono::milliseconds howLong) {
    const xcb_window_t cover = xcb_generate_id(connection_);
    // Override-redirect, so that it is placed exactly there and comes and goes at once.
    const std::uint32_t values[] = {white_, 1};
    // The values must stand in the order of their mask bits: background pixel first, then
    // override-redirect.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, cover, root_, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection_, cover);
    // Without this flush the requests could stay in the output buffer during the sleep, and the
    // cover would not appear in time.
    xcb_flush(connection_);
    std::this_thread::sleep_for(howLong);
    xcb_destroy_window(connection_, cover);
    xcb_flush(connection_);
}

} // namespace stemning::testing
