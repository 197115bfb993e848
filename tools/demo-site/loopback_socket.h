#pragma once

#include <cstdint>

// Listening sockets for the local servers: they bind 127.0.0.1 and nothing else.
namespace zorvane::demo {

// A non-blocking listening socket on 127.0.0.1:port (0: any free port). Throws
// std::runtime_error when it cannot listen.
int ListenOnLoopback(uint16_t port);

// The port a socket is bound to.
uint16_t BoundPort(int fd);

}  // namespace zorvane::demo
