// The worker pool of this project's HTTP services: a fixed set of threads over a bounded queue of
// accepted connections. cpp-httplib's own pool queues without limit, so a burst of clients would
// queue in our memory; with this one the accept loop waits when the queue is full, and further
// clients wait in the kernel's backlog instead.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zc {

// A fixed set of workers over a bounded queue of connections.
class BoundedHttpPool final : public httplib::TaskQueue {
public:
    BoundedHttpPool(std::size_t workers, std::size_t maxWaiting) : maxWaiting_(maxWaiting) {
        for (std::size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
    }

    void enqueue(std::function<void()> fn) override {
        std::unique_lock lock(mutex_);
        roomForMore_.wait(lock, [&] { return jobs_.size() < maxWaiting_ || shuttingDown_; });
        jobs_.push_back(std::move(fn));
        jobReady_.notify_one();
    }

    // Serves every connection already taken, then joins the workers.
    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            shuttingDown_ = true;
        }
        jobReady_.notify_all();
        roomForMore_.notify_all();
        for (auto& thread : threads_) thread.join();
    }

private:
    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                jobReady_.wait(lock, [&] { return !jobs_.empty() || shuttingDown_; });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            roomForMore_.notify_one();
            job();
        }
    }

    const std::size_t maxWaiting_;
    std::mutex mutex_;
    std::condition_variable jobReady_;
    std::condition_variable roomForMore_;
    std::deque<std::function<void()>> jobs_;
    bool shuttingDown_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace zc
