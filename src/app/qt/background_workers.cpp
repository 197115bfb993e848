/*
 * Runs work on up to maxThreads threads and hands each done back to the creating thread. A
 * finished job's done is queued under the mutex and the eventfd is raised; the notifier then wakes
 * that thread's event loop, which runs DeliverFinished. Threads are started as needed in Run.
 */
#include "app/qt/background_workers.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>

#include "platform/transfer_abandon.h"

namespace zorvane {

BackgroundWorkers::BackgroundWorkers(std::size_t maxThreads)
    : maxThreads(maxThreads), announcer(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    notifier = std::make_unique<QSocketNotifier>(announcer, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] {
        std::uint64_t count = 0;
        // The read resets the counter, so several writes lead to one delivery that drains every
        // finished job.
        [[maybe_unused]] ssize_t got = read(announcer, &count, sizeof count);
        DeliverFinished();
    });
}

BackgroundWorkers::~BackgroundWorkers() {
    // Transfers are abandoned while joining, so running work returns instead of finishing its
    // read.
    platform::SetTransfersAbandoned(true);
    {
        std::lock_guard lock(mutex);
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    for (std::thread& thread : threads) {
        thread.join();
    }
    platform::SetTransfersAbandoned(false);
    notifier.reset();
    close(announcer);
}

// A new thread only when none is idle: each kind of read runs once at a time, so the few
// threads there are never queue work while the limit holds.
void BackgroundWorkers::Run(std::function<void()> work, std::function<void()> done) {
    {
        std::lock_guard lock(mutex);
        jobs.emplace_back(std::move(work), std::move(done));
        // Example: one idle thread and two queued jobs start a new thread, if the pool is below
        // maxThreads.
        if (idle < jobs.size() && threads.size() < maxThreads) {
            threads.emplace_back([this] { WorkLoop(); });
        }
    }
    wake.notify_one();
}

void BackgroundWorkers::WorkLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        ++idle;
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        --idle;
        if (stopping) {
            return;
        }
        auto [work, done] = std::move(jobs.front());
        jobs.pop_front();
        lock.unlock();
        work();
        lock.lock();
        // done is queued only after work returns, and the write follows the push, so
        // DeliverFinished always finds it.
        finished.push_back(std::move(done));
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t put = write(announcer, &one, sizeof one);
    }
}

void BackgroundWorkers::DeliverFinished() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex);
        ready.swap(finished);
    }
    for (auto& done : ready) {
        done();
    }
}

}  // namespace zorvane
