#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace stemning::testing {

// Pings a window the way a window manager does (_NET_WM_PING) and times the answer.
class WindowPinger {
public:
    explicit WindowPinger(const std::string &display);
    ~WindowPinger();
    WindowPinger(const WindowPinger &) = delete;
    WindowPinger &operator=(const WindowPinger &) = delete;

    bool Connected() const { return connection_ != nullptr; }
    // How long the window took to answer, or nothing when it did not answer within `limit`.
    std::optional<std::chrono::milliseconds> Ping(xcb_window_t window, std::chrono::milliseconds limit);

    // Lays a white window over `area` of the screen for a moment and takes it away again,
    // which leaves the windows below it to repaint what it covered.
    void Cover(int x, int y, int width, int height, std::chrono::milliseconds howLong);

private:
    xcb_atom_t Atom(const char *name);

    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint32_t white_ = 0;
    xcb_atom_t protocols_ = 0, ping_ = 0;
    std::uint32_t serial_ = 1;
};

} // namespace stemning::testing
