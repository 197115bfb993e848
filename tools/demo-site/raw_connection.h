#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string_view>

// One accepted plain connection as a server script sees it: bytes go out at once, slowly or
// not at all, and the connection ends with an orderly close or with a reset.
namespace zorvane::demo {

class RawConnection {
  public:
    // Does not own the socket. `stopping` turns true when the server shuts down.
    RawConnection(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Each of these returns false once the peer has gone or the server is stopping.
    bool Send(std::string_view data);
    // `piece` bytes at a time with `pause` after each piece.
    bool SendSlowly(std::string_view data, std::size_t piece, std::chrono::milliseconds pause);
    bool Pause(std::chrono::milliseconds duration);

    // Never answers: holds the connection until the peer gives up or the server stops.
    void HoldSilently();

    // Ends the connection with a reset (RST) instead of an orderly close.
    void Reset();
    bool WasReset() const { return reset_; }

  private:
    bool PeerStillThere();

    int fd_;
    const std::atomic<bool>& stopping_;
    bool reset_ = false;
};

}  // namespace zorvane::demo
