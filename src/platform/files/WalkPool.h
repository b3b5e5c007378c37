#pragma once
// The threads of one deep walk: each worker keeps its own stack of folders
// (depth first, so pending work stays small) and hands its oldest half to a
// shared stack when another worker is idle. Helper threads start only when a
// worker has work to give away, so a small tree costs no thread at all.
// Internal to the walks; `Task` is a movable value.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kelvo::platform {

template <class Task>
class WalkPool {
public:
    // Handles one task on worker `worker` (0 is the calling thread, indexes are
    // below threads()) and appends the tasks it gives rise to, first to run
    // first. Must not throw.
    using Process = std::function<void(unsigned worker, Task& task, std::vector<Task>& children)>;

    explicit WalkPool(unsigned threads) : threads_(threads == 0 ? 1 : threads) {}
    WalkPool(const WalkPool&) = delete;
    WalkPool& operator=(const WalkPool&) = delete;

    unsigned threads() const { return threads_; }

    // Runs `root` and everything it gives rise to; returns when all is done or
    // stop() was called. Pending tasks are then dropped.
    void run(Task root, const Process& process) {
        {
            std::lock_guard g(lock_);
            shared_.push_back(std::move(root));
            outstanding_.store(1);
        }
        work(0, process);
        std::vector<std::thread> started;
        {
            std::lock_guard g(lock_);
            closed_ = true;
            started.swap(helpers_);
        }
        for (auto& t : started) t.join();
    }

    // From any thread: no further task starts.
    void stop() {
        std::lock_guard g(lock_);
        stop_.store(true, std::memory_order_relaxed);
        cv_.notify_all();
    }
    bool stopped() const { return stop_.load(std::memory_order_relaxed); }
    // The pool itself ran out of memory or threads and stopped.
    bool failed() const { return failed_.load(); }

private:
    void work(unsigned me, const Process& process) {
        std::deque<Task> local;
        std::vector<Task> children;
        try {
            for (;;) {
                if (stopped()) break;
                Task task;
                if (!local.empty()) {
                    task = std::move(local.back());
                    local.pop_back();
                } else if (!take(task)) {
                    break;
                }
                children.clear();
                process(me, task, children);
                outstanding_.fetch_add(static_cast<long>(children.size()));
                for (auto it = children.rbegin(); it != children.rend(); ++it) local.push_back(std::move(*it));
                share(local, process);
                if (outstanding_.fetch_sub(1) == 1) {
                    std::lock_guard g(lock_);
                    cv_.notify_all();
                }
            }
        } catch (...) {
            failed_.store(true);
            stop();
        }
    }

    bool take(Task& task) {
        std::unique_lock lk(lock_);
        ++idle_;
        cv_.wait(lk, [&] { return stopped() || !shared_.empty() || outstanding_.load() == 0; });
        --idle_;
        if (stopped() || shared_.empty()) return false;
        task = std::move(shared_.back());
        shared_.pop_back();
        return true;
    }

    // Called while the current task still counts as outstanding, so no helper
    // starts after the walk has ended.
    void share(std::deque<Task>& local, const Process& process) {
        if (local.size() < 2) return;
        bool someoneIdle = idle_.load(std::memory_order_relaxed) > 0;
        if (!someoneIdle && started_.load(std::memory_order_relaxed) >= threads_) return;
        std::lock_guard g(lock_);
        if (!someoneIdle) {
            if (closed_ || started_.load() >= threads_) return;
            unsigned index = started_.load();
            try {
                helpers_.emplace_back([this, index, &process] { work(index, process); });
                started_.store(index + 1);
            } catch (const std::system_error&) {
                started_.store(threads_);  // no more threads to be had: go on with those we have
                return;
            }
        }
        std::size_t give = local.size() / 2;
        for (std::size_t i = 0; i < give; ++i) {
            shared_.push_back(std::move(local.front()));
            local.pop_front();
        }
        if (give == 1) cv_.notify_one();
        else cv_.notify_all();
    }

    const unsigned threads_;
    std::mutex lock_;
    std::condition_variable cv_;
    std::vector<Task> shared_;         // guarded by lock_
    std::vector<std::thread> helpers_; // guarded by lock_
    bool closed_ = false;              // guarded by lock_
    std::atomic<long> outstanding_{0}; // tasks made and not yet finished
    std::atomic<int> idle_{0};         // written under lock_
    std::atomic<unsigned> started_{1}; // workers started, the caller included; written under lock_
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
};

} // namespace kelvo::platform
