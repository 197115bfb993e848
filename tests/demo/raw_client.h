#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// A bare TCP client on 127.0.0.1 that sends and reads exact bytes, to see what the server
// puts on the wire.
namespace zorvane::demo::test_support {

class RawClient {
  public:
    explicit RawClient(uint16_t port);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool Send(std::string_view bytes);
    // One response: the head and as many body bytes as its Content-Length says.
    std::string ReadResponse();
    // Everything until the server closes (or nothing arrives for a few seconds).
    std::string ReadToEnd();
    // True when the server closed the connection within the wait; false when it stays
    // open and silent. Data that arrives meanwhile is kept in *received.
    bool ClosedWithin(std::chrono::milliseconds wait, std::string* received = nullptr);

  private:
    bool ReadMore(int timeoutMs);
    int fd_ = -1;
    std::string pending_;
    bool eof_ = false;
};

}  // namespace zorvane::demo::test_support
