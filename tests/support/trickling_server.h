#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace zorvane::test_support {

// A server on 127.0.0.1 that answers the first connection with a header block announcing a
// large body, then sends it one byte at a time, each well inside any stall limit, until
// stopped or `giveUpAfter`.
class TricklingServer {
  public:
    TricklingServer(std::chrono::milliseconds interval, std::chrono::milliseconds giveUpAfter);
    ~TricklingServer();
    TricklingServer(const TricklingServer&) = delete;
    TricklingServer& operator=(const TricklingServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    void Serve(std::chrono::milliseconds interval, std::chrono::milliseconds giveUpAfter);

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

}  // namespace zorvane::test_support
