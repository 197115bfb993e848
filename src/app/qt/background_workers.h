#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class QSocketNotifier;

namespace zorvane {

// Threads of the program's own for the handlers' reads. Work runs on one of them; its done
// runs afterwards on the thread that made the workers, from that thread's event loop. Finished
// work is handed over under a mutex and announced through an event descriptor, so that no
// toolkit data crosses threads. Ending the workers abandons every transfer in progress,
// drops work not yet started and what has not been delivered, and joins the threads.
class BackgroundWorkers {
  public:
    explicit BackgroundWorkers(std::size_t maxThreads);
    ~BackgroundWorkers();
    BackgroundWorkers(const BackgroundWorkers&) = delete;
    BackgroundWorkers& operator=(const BackgroundWorkers&) = delete;

    void Run(std::function<void()> work, std::function<void()> done);

  private:
    void WorkLoop();
    void DeliverFinished();

    const std::size_t maxThreads;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> jobs;
    std::deque<std::function<void()>> finished;
    std::size_t idle = 0;
    bool stopping = false;
    std::vector<std::thread> threads;
    int announcer = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};

}  // namespace zorvane
