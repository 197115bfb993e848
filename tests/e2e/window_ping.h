#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <string>

namespace zorvane::test_support {

// Asks a window's program whether it is alive, as a window manager does (_NET_WM_PING), and
// times the answer: a program answers from its window's thread, so the time is how long that
// thread takes to get to its events.
class WindowPing {
  public:
    // window: the id that xdotool prints, in decimal.
    WindowPing(const std::string& display, const std::string& window);
    ~WindowPing();
    WindowPing(const WindowPing&) = delete;
    WindowPing& operator=(const WindowPing&) = delete;

    bool Connected() const { return connection != nullptr; }
    // The time to the answer, or nothing when none came within the timeout.
    std::optional<std::chrono::microseconds> Ping(std::chrono::milliseconds timeout);

  private:
    xcb_atom_t Atom(const char* name);
    bool IsAnswer(const xcb_generic_event_t* event, uint32_t serial) const;

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_window_t target = 0;
    xcb_atom_t protocols = 0;
    xcb_atom_t ping = 0;
    uint32_t serial = 0;
};

}  // namespace zorvane::test_support
