#pragma once
// The one line of service-manager tool runs of the whole process (reading
// the user services, switching them): one job at a time, in the order
// posted, on a thread of its own, so that a reading never meets a switch
// half done, whichever screen asked. A switch posted under the key of one
// still waiting takes its place: only the latest requested state of an item
// runs.
//
// Quitting does not wait for the line: shutDown() drops every waiting job,
// gives the running one a short grace (its tool is killed then) and joins.
// The process's own line shuts down when the application is about to quit,
// and in any case when the process ends.
//
// A dropped job is destroyed unrun, so whatever it holds (a promise) learns
// it is cancelled. Jobs must not throw. post() and shutDown() from any thread.
#include "platform/desktop/ChildProcess.h"

#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class QCoreApplication;

namespace kelvo {

class ServiceToolQueue {
public:
    // Every run of the tool a job makes must watch this deadline.
    using Job = std::function<void(const platform::ChildDeadline& deadline)>;

    ServiceToolQueue();
    ~ServiceToolQueue();  // shutDown() with the usual grace
    ServiceToolQueue(const ServiceToolQueue&) = delete;
    ServiceToolQueue& operator=(const ServiceToolQueue&) = delete;

    // The process's own, made on first use. Once an application object
    // exists, make it first on the main thread, so that it shuts down when
    // the application is about to quit.
    static std::shared_ptr<ServiceToolQueue> processQueue();

    // Runs `job` after every job posted before it. A non-empty `key` drops a
    // waiting job of the same key, and this one takes its place in the line.
    // After shutDown() the job is dropped at once.
    void post(Job job, const std::string& key = {});

    // Drops the waiting jobs and waits for the running one, whose tool runs
    // end at most `grace` from now. Idempotent.
    void shutDown(std::chrono::milliseconds grace = kQuitGrace);
    // Calls shutDown() when `app` is about to quit (main thread).
    void shutDownWhenQuitting(QCoreApplication* app);

    static constexpr std::chrono::milliseconds kQuitGrace{2000};

private:
    struct Entry {
        std::string key;
        Job job;
    };
    void work();

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Entry> waiting_;
    bool stopping_ = false;
    platform::ChildDeadline deadline_;
    QMetaObject::Connection quitHook_;  // main thread
    std::thread thread_;  // started last
};

} // namespace kelvo
