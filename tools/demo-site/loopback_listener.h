#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// The accepting half of the local servers: listens on 127.0.0.1, accepts on a thread of its
// own and serves each connection on a thread of its own, and stops them all when destroyed.
namespace zorvane::demo {

class LoopbackListener {
  public:
    // Runs on the connection's thread with the accepted socket and its 0-based number; the
    // listener closes the socket when it returns.
    using Serve = std::function<void(int fd, int index)>;

    // port 0: any free port. Throws std::runtime_error when it cannot listen.
    LoopbackListener(uint16_t port, Serve serve);
    // Shuts every open connection down, so that reads and writes on them end, and waits for
    // every connection's thread.
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    uint16_t Port() const { return port_; }
    int ConnectionCount() const;  // connections accepted so far
    // Turns true when the listener starts to stop; a connection's work should end then.
    const std::atomic<bool>& Stopping() const { return stopping_; }

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void AcceptLoop();
    bool AcceptOne();
    void JoinFinishedWorkers();
    void Run(int fd, int index);

    Serve serve_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    int wakeFds_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::set<int> openFds_;  // under mutex_
    int connections_ = 0;    // under mutex_
    std::vector<Worker> workers_;
    std::thread acceptThread_;
};

}  // namespace zorvane::demo
