#pragma once
// The one thread that writes Kelvo's stored files, so that no save blocks
// the main thread (a large History takes a while to write), and the saves
// still reach the disk one after the other in the order they were asked for.
// A save still waiting for its turn is replaced by a newer save of the same
// file, which holds everything the older one would have written. Destroying
// the writer runs every save asked for, then ends: quitting waits for them.
// Jobs must not throw and must hold their data themselves.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace kelvo {

class SerialWriter {
public:
    SerialWriter();
    ~SerialWriter();
    SerialWriter(const SerialWriter&) = delete;
    SerialWriter& operator=(const SerialWriter&) = delete;

    // Queues `job` as a save of `file`; the future is ready once a save of
    // `file` asked for no earlier than this one has run. Any thread.
    std::shared_future<void> save(const std::string& file, std::function<void()> job);
    // Blocks until every save queued so far has run.
    void drain();

private:
    struct Job {
        std::string file;
        std::function<void()> run;
        std::shared_ptr<std::promise<void>> done;
        std::shared_future<void> ready;
    };
    void loop();

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // not joinable when none could be had: jobs then run on the caller's thread
};

} // namespace kelvo
