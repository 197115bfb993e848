/*
 * Opens a separate X connection and times how fast a window's program answers _NET_WM_PING. The
 * constructor connects, takes the first screen's root, parses the decimal window id, interns both
 * protocol atoms and selects structure events on the root, where the program sends its reply. Ping
 * stamps each message with a fresh serial, sends it, then drains and waits on events until one
 * carries that serial or the timeout passes. When connecting fails the connection stays null, and
 * Connected reports false.
 */
#include "window_ping.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zorvane::test_support {

WindowPing::WindowPing(const std::string& display, const std::string& window) {
    xcb_connection_t* opened = xcb_connect(display.c_str(), nullptr);
    // xcb_connect hands back a connection object even on failure, which still must be
    // disconnected.
    if (xcb_connection_has_error(opened)) {
        xcb_disconnect(opened);
        return;
    }
    connection = opened;
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // A non-numeric id parses as 0.
    target = static_cast<xcb_window_t>(std::strtoul(window.c_str(), nullptr, 10));
    protocols = Atom("WM_PROTOCOLS");
    ping = Atom("_NET_WM_PING");
    // The answer goes to the root window, to whoever listens there for changes of it or of
    // its children (programs differ in which of the two they name).
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

WindowPing::~WindowPing() {
    if (connection) {
        xcb_disconnect(connection);
    }
}

xcb_atom_t WindowPing::Atom(const char* name) {
    // only_if_exists is 0, so a missing atom is created; a failed reply gives XCB_ATOM_NONE.
    auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool WindowPing::IsAnswer(const xcb_generic_event_t* event, uint32_t expected) const {
    // Masking 0x7f drops the bit the server sets on events delivered by SendEvent, which the reply
    // is.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    // Matching the serial skips late replies to earlier pings that timed out.
    return message->type == protocols && message->data.data32[0] == ping &&
           message->data.data32[1] == expected;
}

std::optional<std::chrono::microseconds> WindowPing::Ping(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = protocols;
    message.data.data32[0] = ping;
    // The timestamp slot carries a counter, so each reply pairs with exactly one ping.
    message.data.data32[1] = ++serial;
    message.data.data32[2] = target;
    const Clock::time_point sent = Clock::now();
    // With an empty event mask the event goes to the client that created the target window.
    xcb_send_event(connection, 0, target, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    const Clock::time_point deadline = sent + timeout;
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool answer = IsAnswer(event, serial);
            std::free(event);
            if (answer) {
                return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent);
            }
        }
        // A broken connection ends the wait at once instead of looping to the deadline.
        if (xcb_connection_has_error(connection)) {
            return std::nullopt;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        // Waits for the socket or the rest of the timeout, at least 1 ms: with 0.4 ms left, left
        // is 0 and poll still sleeps 1 ms instead of spinning.
        poll(&readable, 1, static_cast<int>(std::max<long>(1, left.count())));
    }
    return std::nullopt;
}

}  // namespace zorvane::test_support
