/*
 * Writes to and waits on one accepted socket for a server script, checking the shared stopping
 * flag between steps so that a server shutdown ends every loop. SendSlowly alternates Send and
 * Pause, HoldSilently repeats Pause, and Reset only arms an abortive close that the connection's
 * owner then carries out.
 */
#include "demo-site/raw_connection.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace zorvane::demo {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

bool RawConnection::Send(std::string_view data) {
    while (!data.empty()) {
        if (stopping_) {
            return false;
        }
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE; partial
        // sends loop on the rest.
        const ssize_t sent = send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

bool RawConnection::SendSlowly(std::string_view data, std::size_t piece,
                               std::chrono::milliseconds pause) {
    // A piece of 0 would never advance the data, so it becomes 1.
    piece = std::max<std::size_t>(piece, 1);
    while (!data.empty()) {
        const std::size_t now = std::min(piece, data.size());
        // The pause follows every piece, the last one included.
        if (!Send(data.substr(0, now)) || !Pause(pause)) {
            return false;
        }
        data.remove_prefix(now);
    }
    return true;
}

// Whatever the peer sends meanwhile is read and dropped, so that waiting never spins.
bool RawConnection::Pause(std::chrono::milliseconds duration) {
    const auto deadline = Clock::now() + duration;
    for (;;) {
        if (stopping_) {
            return false;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return true;
        }
        pollfd p{fd_, POLLIN, 0};
        // Short waits, so that a stopping server is noticed even where poll is not woken.
        const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 200)));
        // Readable with no data means the peer closed, which ends the wait early.
        if (ready > 0 && !PeerStillThere()) {
            return false;
        }
    }
}

bool RawConnection::PeerStillThere() {
    char sink[4096];
    const ssize_t got = recv(fd_, sink, sizeof sink, MSG_DONTWAIT);
    // 0 means the peer closed and other errors a broken connection; would-block or an interruption
    // still count as present.
    return got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}

void RawConnection::HoldSilently() {
    while (Pause(std::chrono::seconds(1))) {
    }
}

void RawConnection::Reset() {
    const linger abort{1, 0};
    // Linger on with a zero timeout makes the later close send RST instead of FIN; reset_ tells
    // the owner not to close orderly.
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    reset_ = true;
}

}  // namespace zorvane::demo
