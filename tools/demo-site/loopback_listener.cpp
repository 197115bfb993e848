/*
 * Accepts loopback connections on one thread and serves each on a thread of its own. The accept
 * thread polls the listening socket and the read end of a pipe. The destructor sets stopping_,
 * shuts every open socket down, writes a byte to the pipe to wake the poll, then joins the accept
 * thread and every worker. openFds_ and connections_ are shared under mutex_ by the accept thread,
 * workers and destructor.
 */
#include "demo-site/loopback_listener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "demo-site/loopback_socket.h"

namespace zorvane::demo {

LoopbackListener::LoopbackListener(uint16_t port, Serve serve) : serve_(std::move(serve)) {
    listenFd_ = ListenOnLoopback(port);
    port_ = BoundPort(listenFd_);
    // The pipe lets the destructor wake a poll that otherwise waits without a timeout.
    if (pipe2(wakeFds_, O_CLOEXEC) != 0) {
        close(listenFd_);
        throw std::runtime_error("LoopbackListener: no pipe");
    }
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackListener::~LoopbackListener() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Unblocks every read, write and handshake that waits on a client.
        for (int fd : openFds_) {
            shutdown(fd, SHUT_RDWR);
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

int LoopbackListener::ConnectionCount() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

void LoopbackListener::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        // EINTR simply polls again; any other poll failure ends accepting.
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        if (stopping_ || (fds[1].revents & POLLIN) || !AcceptOne()) {
            return;
        }
    }
}

// False once the listener is stopping.
bool LoopbackListener::AcceptOne() {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        // Out of descriptors or memory: wait a moment rather than spin on the ready socket.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Other accept failures are skipped and the loop polls again.
        return true;
    }
    int index = 0;
    {
        std::lock_guard lock(mutex_);
        // Checked under the lock, so no socket joins the set after the destructor has shut it
        // down.
        if (stopping_) {
            close(fd);
            return false;
        }
        openFds_.insert(fd);
        index = connections_++;
    }
    // Finished threads are joined on each new connection, so workers_ does not keep growing over a
    // long run.
    JoinFinishedWorkers();
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([this, fd, index, done] {
                            Run(fd, index);
                            *done = true;
                        }),
                        done});
    return true;
}

void LoopbackListener::JoinFinishedWorkers() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!*worker.done) {
            return false;
        }
        worker.thread.join();
        return true;
    });
}

void LoopbackListener::Run(int fd, int index) {
    serve_(fd, index);
    std::lock_guard lock(mutex_);
    openFds_.erase(fd);
    // Erasing and closing under one lock keeps the destructor from shutting down a descriptor
    // number the system may already have reused.
    close(fd);
}

}  // namespace zorvane::demo
