/*
 * Runs posted jobs one at a time on a single worker thread. post() and shutDown() change the
 * waiting list and the stop flag under one mutex, then signal the worker; work() takes a job out
 * under that mutex and runs it after letting go, so posting does not wait for a running job.
 * Dropped jobs are destroyed outside the lock too, since what they hold may run code of its own.
 */
#include "app/startup/ServiceToolQueue.h"

#include <QCoreApplication>
#include <QObject>

#include <algorithm>

namespace kelvo {

ServiceToolQueue::ServiceToolQueue() : thread_([this] { work(); }) {}

// The quit hook captures a bare `this`, so it must go before the object does.
ServiceToolQueue::~ServiceToolQueue() {
    QObject::disconnect(quitHook_);
    shutDown();
}

std::shared_ptr<ServiceToolQueue> ServiceToolQueue::processQueue() {
    static const std::shared_ptr<ServiceToolQueue> queue = [] {
        auto q = std::make_shared<ServiceToolQueue>();
        if (QCoreApplication* app = QCoreApplication::instance()) q->shutDownWhenQuitting(app);
        return q;
    }();
    return queue;
}

void ServiceToolQueue::post(Job job, const std::string& key) {
    Job replaced;  // destroyed outside the lock
    {
        std::lock_guard g(lock_);
        if (stopping_) {
            replaced = std::move(job);
        } else {
            auto same = key.empty() ? waiting_.end()
                                    : std::find_if(waiting_.begin(), waiting_.end(),
                                                   [&key](const Entry& e) { return e.key == key; });
            if (same != waiting_.end()) {
                replaced = std::move(same->job);
                // The entry keeps its place: with a, b, c waiting, a new b still runs second.
                same->job = std::move(job);
            } else {
                waiting_.push_back({key, std::move(job)});
            }
        }
    }
    wake_.notify_one();
}

void ServiceToolQueue::shutDown(std::chrono::milliseconds grace) {
    std::deque<Entry> dropped;
    {
        std::lock_guard g(lock_);
        // Only the first call sets the deadline; a repeated one cannot move it.
        if (!stopping_) {
            stopping_ = true;
            deadline_.bringForwardTo(platform::ChildDeadline::Clock::now() + grace);
        }
        dropped.swap(waiting_);
    }
    wake_.notify_all();
    dropped.clear();
    // A thread cannot join itself, so a call from within a job skips the wait.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void ServiceToolQueue::shutDownWhenQuitting(QCoreApplication* app) {
    QObject::disconnect(quitHook_);
    quitHook_ = QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] { shutDown(); });
}

void ServiceToolQueue::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock g(lock_);
            wake_.wait(g, [this] { return stopping_ || !waiting_.empty(); });
            // Tested before the list is touched, so no waiting job starts after a stop.
            if (stopping_) return;
            job = std::move(waiting_.front().job);
            waiting_.pop_front();
        }
        job(deadline_);
    }
}

} // namespace kelvo
