/*
 * Talks raw bytes over a loopback TCP connection so that tests see exactly what a server writes.
 * Received bytes build up in pending_ through ReadMore, and each reader takes its share from
 * there. eof_ records that the peer closed and stops any later reads. ReadResponse frames one HTTP
 * response by its blank line and Content-Length, leaving bytes past it for the next call.
 */
#include "raw_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <utility>

namespace zorvane::demo::test_support {
namespace {

constexpr int kReadTimeoutMs = 5000;

// The lowercased copy has the same length as head, so an offset found in it indexes head too. 17
// is the length of "\r\ncontent-length:", and strtoul skips the spaces after the colon. A missing
// header means a body of 0 bytes.
size_t ContentLengthOf(const std::string& head) {
    std::string lower;
    for (char c : head) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const size_t at = lower.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 17, nullptr, 10);
}

}  // namespace

RawClient::RawClient(uint16_t port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect leaves fd_ at -1, which connected() reports.
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

RawClient::~RawClient() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool RawClient::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. A partial send
        // loops on the remainder.
        const long sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

bool RawClient::ReadMore(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    // A timeout or poll error returns false without setting eof_, so a later call may still read.
    if (eof_ || poll(&p, 1, timeoutMs) <= 0) {
        return false;
    }
    char chunk[16384];
    const long got = recv(fd_, chunk, sizeof chunk, 0);
    // recv returning 0 (orderly close) or an error marks the end for good.
    if (got <= 0) {
        eof_ = true;
        return false;
    }
    pending_.append(chunk, static_cast<size_t>(got));
    return true;
}

std::string RawClient::ReadResponse() {
    size_t headEnd;
    while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos) {
        if (!ReadMore(kReadTimeoutMs)) {
            // If the blank line never arrives, whatever came is returned and pending_ is emptied.
            return std::exchange(pending_, {});
        }
    }
    // headEnd + 2 keeps the last header's CRLF, which ContentLengthOf needs in front of the next
    // header. For "...\r\nContent-Length: 5\r\n\r\nhello", total is headEnd + 4 + 5.
    const size_t total = headEnd + 4 + ContentLengthOf(pending_.substr(0, headEnd + 2));
    // On a timeout or close the loop stops early, and substr clamps, so the response can be
    // shorter than total.
    while (pending_.size() < total && ReadMore(kReadTimeoutMs)) {
    }
    std::string response = pending_.substr(0, total);
    pending_.erase(0, total);
    return response;
}

std::string RawClient::ReadToEnd() {
    while (ReadMore(kReadTimeoutMs)) {
    }
    return std::exchange(pending_, {});
}

bool RawClient::ClosedWithin(std::chrono::milliseconds wait, std::string* received) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!eof_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is worked out afresh each round, so the whole wait never exceeds wait.
        if (left.count() <= 0 || !ReadMore(static_cast<int>(left.count()))) {
            break;
        }
    }
    if (received != nullptr) {
        *received = std::exchange(pending_, {});
    }
    // This is true only when a close was actually seen; a timeout alone leaves it false.
    return eof_;
}

}  // namespace zorvane::demo::test_support
