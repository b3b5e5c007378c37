#pragma once
// A stand-in disk for AppModel tests: a fixed volume, folder sizes by path,
// and a log of every call with the thread it came from.
#include "app/state/AppEnvironment.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kelvo::testing {

struct TestDisk {
    struct Call {
        std::string what;  // "volume" or the measured path
        bool onMainThread;
    };

    std::mutex lock;
    std::int64_t total = 1'000'000'000;
    std::int64_t free = 400'000'000;
    std::map<std::string, std::int64_t> sizes;  // by path; anything else measures 0
    std::vector<Call> calls;

    void setVolume(std::int64_t t, std::int64_t f) {
        std::lock_guard g(lock);
        total = t;
        free = f;
    }
    std::vector<Call> log() {
        std::lock_guard g(lock);
        return calls;
    }

    // Sources reading this disk; the table stays the profile's real one.
    static BreakdownSources sources(const std::shared_ptr<TestDisk>& disk) {
        BreakdownSources s = BreakdownSources::disk();
        s.volume = [disk] {
            std::lock_guard g(disk->lock);
            disk->calls.push_back({"volume", isMain()});
            return std::pair{disk->total, disk->free};
        };
        s.measure = [disk](const std::string& path) {
            std::lock_guard g(disk->lock);
            disk->calls.push_back({path, isMain()});
            auto it = disk->sizes.find(path);
            return it == disk->sizes.end() ? std::int64_t{0} : it->second;
        };
        return s;
    }

    static bool isMain() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }
};

} // namespace kelvo::testing
