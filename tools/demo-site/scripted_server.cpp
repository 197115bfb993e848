#include "demo-site/scripted_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "demo-site/http_request_parser.h"
#include "demo-site/loopback_listener.h"

namespace zorvane::demo {
namespace {

constexpr auto kDrainTime = std::chrono::milliseconds(500);

// The request head as far as it came; kIncomplete when the peer left before it was whole.
ParsedHead ReadHead(int fd, const std::atomic<bool>& stopping) {
    std::string buffer;
    char chunk[16 * 1024];
    ParsedHead head;
    while (head.status == HeadStatus::kIncomplete && !stopping && buffer.size() <= kMaxHeadBytes) {
        const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        buffer.append(chunk, static_cast<size_t>(got));
        buffer.erase(0, buffer.find_first_not_of("\r\n"));
        head = ParseRequestHead(buffer);
    }
    return head;
}

// Our side ends first and the peer gets a moment to read the rest, so that unread input
// does not turn the close into a reset.
void CloseOrderly(int fd) {
    shutdown(fd, SHUT_WR);
    const auto deadline = std::chrono::steady_clock::now() + kDrainTime;
    char sink[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
            recv(fd, sink, sizeof sink, 0) <= 0) {
            return;
        }
    }
}

}  // namespace

class ScriptedServer::Impl {
  public:
    Impl(Script script, uint16_t port);

    std::atomic<int> requests{0};

  private:
    void Serve(int fd);

    Script script_;

  public:
    // Made last and so stopped first: no script runs once the rest goes.
    LoopbackListener listener;
};

ScriptedServer::Impl::Impl(Script script, uint16_t port)
    : script_(std::move(script)), listener(port, [this](int fd, int) { Serve(fd); }) {}

void ScriptedServer::Impl::Serve(int fd) {
    const std::atomic<bool>& stopping = listener.Stopping();
    RawConnection connection(fd, stopping);
    const ParsedHead head = ReadHead(fd, stopping);
    if (head.status == HeadStatus::kComplete) {
        ++requests;
        script_(head.request, connection);
    }
    if (!connection.WasReset() && !stopping) {
        CloseOrderly(fd);
    }
}

ScriptedServer::ScriptedServer(Script script, uint16_t port)
    : impl_(std::make_unique<Impl>(std::move(script), port)) {}

ScriptedServer::~ScriptedServer() = default;

uint16_t ScriptedServer::Port() const {
    return impl_->listener.Port();
}

std::string ScriptedServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(Port());
}

int ScriptedServer::RequestCount() const {
    return impl_->requests;
}

}  // namespace zorvane::demo
