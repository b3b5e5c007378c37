#include "app/state/SerialWriter.h"

#include <system_error>

namespace kelvo {

SerialWriter::SerialWriter() {
    try {
        thread_ = std::thread([this] { loop(); });
    } catch (const std::system_error&) {
        // No thread to be had: save() then writes at once.
    }
}

SerialWriter::~SerialWriter() {
    {
        std::lock_guard g(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::shared_future<void> SerialWriter::save(const std::string& file, std::function<void()> job) {
    if (!thread_.joinable()) {
        job();
        std::promise<void> done;
        done.set_value();
        return done.get_future().share();
    }
    std::lock_guard g(lock_);
    for (Job& waiting : queue_)
        if (waiting.file == file) {
            waiting.run = std::move(job);
            return waiting.ready;
        }
    auto done = std::make_shared<std::promise<void>>();
    std::shared_future<void> ready = done->get_future().share();
    queue_.push_back(Job{file, std::move(job), done, ready});
    changed_.notify_all();
    return ready;
}

void SerialWriter::drain() {
    if (!thread_.joinable()) return;
    std::unique_lock g(lock_);
    changed_.wait(g, [&] { return queue_.empty() && !busy_; });
}

void SerialWriter::loop() {
    std::unique_lock g(lock_);
    for (;;) {
        changed_.wait(g, [&] { return !queue_.empty() || stopping_; });
        if (queue_.empty()) return;  // stopping, and everything has run
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        g.unlock();
        try {
            job.run();
        } catch (...) {
            // A save that could not be made (out of memory) leaves the old
            // file; the writer goes on with the next one.
        }
        job.done->set_value();
        g.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace kelvo
