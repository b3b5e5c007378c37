#pragma once
// What the Smart Scan, clean-up and restore tests share: a fixture home with
// a stand-in disk, pools that outlive the model, a gate that holds the
// breakdown measurement, and a small home with something for several steps.
#include "TestDisk.h"
#include "app/state/AppModel.h"
#include "core/safety/Persist.h"
#include "support/FixtureHome.h"

#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kelvo::testing {

// Blocks the threads that pass it while closed.
class Gate {
public:
    void close() {
        std::lock_guard g(lock_);
        open_ = false;
    }
    void open() {
        {
            std::lock_guard g(lock_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void pass() {
        std::unique_lock g(lock_);
        changed_.wait(g, [&] { return open_; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = true;
};

struct FlowRig {
    // Declared first so it goes last: the pools below wait for jobs that may
    // still be reading the fixture.
    FixtureHome home;
    std::shared_ptr<TestDisk> disk = std::make_shared<TestDisk>();
    std::shared_ptr<Gate> measureGate = std::make_shared<Gate>();
    QThreadPool measurePool;
    QThreadPool scanPool;

    explicit FlowRig(platform::ProfileKind kind = platform::ProfileKind::linux) : home(kind) {}
    ~FlowRig() {
        measureGate->open();
        scanPool.waitForDone();
        measurePool.waitForDone();
    }

    AppEnvironment env() {
        AppEnvironment e;
        e.volumeInterval = std::chrono::hours(1);
        e.progressInterval = std::chrono::milliseconds(20);
        e.disk = TestDisk::sources(disk);
        auto measure = e.disk.measure;
        e.disk.measure = [measure, gate = measureGate](const std::string& path) {
            gate->pass();
            return measure(path);
        };
        e.measurePool = &measurePool;
        e.scanPool = &scanPool;
        e.scanThreads = 2;
        return e;
    }

    std::string stored(const char* name) const { return Persist::dir() + "/" + name; }
};

// The place of each kind of file in the small home, by profile.
struct HomeLayout {
    std::string caches;  // the user caches folder, relative to home
    std::string trash;   // the Trash's files folder, relative to home
};

inline HomeLayout layoutOf(platform::ProfileKind kind) {
    if (kind == platform::ProfileKind::mac) return {"Library/Caches", ".Trash"};
    return {".cache", ".local/share/Trash/files"};
}

// A small home: app caches (on mac also one kept and one safe by their path),
// logs (mac only), an npm cache, a file in the Trash, an old installer in
// Downloads and one large file. Scanned with a 5 MB threshold, it gives
// findings whose order and default selection the tests spell out.
inline void populateSmallHome(const FixtureHome& fx, platform::ProfileKind kind) {
    const HomeLayout l = layoutOf(kind);
    fx.allocate(l.caches + "/com.example.app/blob", 3'000'000);
    if (kind == platform::ProfileKind::mac) {
        fx.allocate(l.caches + "/Google/Chrome/blob", 1'000'000);
        fx.allocate(l.caches + "/CloudKit/blob", 8'000'000);
        fx.allocate("Library/Logs/app.log", 200'000);
    }
    fx.allocate(".npm/_cacache/index", 40'000);
    fx.allocate(l.trash + "/old.doc", 1'000'000);
    fx.allocate("Downloads/tool.dmg", 2'000'000);
    const std::int64_t ninetyDaysAgo =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now().time_since_epoch()).count() - 90 * 86'400;
    fx.setTimes("Downloads/tool.dmg", ninetyDaysAgo, ninetyDaysAgo);
    fx.allocate("Documents/big.iso", 6'000'000);
}

} // namespace kelvo::testing
