#include "demo-site/scripted_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "demo-site/http_request_parser.h"
#include "demo-site/loopback_socket.h"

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
    ~Impl();

    uint16_t port = 0;
    std::atomic<int> requests{0};

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void AcceptLoop();
    void JoinFinishedWorkers();
    void Serve(int fd);

    Script script_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::set<int> openFds_;  // under mutex_
    std::vector<Worker> workers_;
    std::thread acceptThread_;
};

ScriptedServer::Impl::Impl(Script script, uint16_t listenPort) : script_(std::move(script)) {
    listenFd_ = ListenOnLoopback(listenPort);
    port = BoundPort(listenFd_);
    if (pipe2(wakeFds_, O_CLOEXEC) != 0) {
        close(listenFd_);
        throw std::runtime_error("ScriptedServer: no pipe");
    }
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

ScriptedServer::Impl::~Impl() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int fd : openFds_) {
            shutdown(fd, SHUT_RDWR);  // wakes every script that waits on its peer
        }
    }
    const char wake = 'x';
    [[maybe_unused]] auto written = write(wakeFds_[1], &wake, 1);
    acceptThread_.join();
    for (Worker& worker : workers_) {
        worker.thread.join();
    }
    close(listenFd_);
    close(wakeFds_[0]);
    close(wakeFds_[1]);
}

void ScriptedServer::Impl::AcceptLoop() {
    while (!stopping_) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if ((poll(fds, 2, -1) < 0 && errno != EINTR) || (fds[1].revents & POLLIN)) {
            return;
        }
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                close(fd);
                return;
            }
            openFds_.insert(fd);
        }
        JoinFinishedWorkers();
        auto done = std::make_shared<std::atomic<bool>>(false);
        workers_.push_back({std::thread([this, fd, done] {
                                Serve(fd);
                                *done = true;
                            }),
                            done});
    }
}

void ScriptedServer::Impl::JoinFinishedWorkers() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!*worker.done) {
            return false;
        }
        worker.thread.join();
        return true;
    });
}

void ScriptedServer::Impl::Serve(int fd) {
    RawConnection connection(fd, stopping_);
    const ParsedHead head = ReadHead(fd, stopping_);
    if (head.status == HeadStatus::kComplete) {
        ++requests;
        script_(head.request, connection);
    }
    if (!connection.WasReset() && !stopping_) {
        CloseOrderly(fd);
    }
    std::lock_guard lock(mutex_);
    openFds_.erase(fd);
    close(fd);
}

ScriptedServer::ScriptedServer(Script script, uint16_t port)
    : impl_(std::make_unique<Impl>(std::move(script), port)) {}

ScriptedServer::~ScriptedServer() = default;

uint16_t ScriptedServer::Port() const {
    return impl_->port;
}

std::string ScriptedServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

int ScriptedServer::RequestCount() const {
    return impl_->requests;
}

}  // namespace zorvane::demo
