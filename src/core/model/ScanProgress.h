#pragma once
// The live progress of one scan, shared by the scan's threads and the interface.
// Every access takes the object's own lock and calls nothing else while holding it.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kelvo {

class ScanProgress {
public:
    enum class StepState { pending, running, done };
    using Steps = std::vector<std::pair<std::string, StepState>>;

    // A consistent copy of the three fields, taken under one lock.
    struct View {
        long files = 0;
        std::string current;
        Steps steps;
    };

    ScanProgress() = default;
    ScanProgress(const ScanProgress&) = delete;
    ScanProgress& operator=(const ScanProgress&) = delete;

    void setSteps(const std::vector<std::string>& names);
    void set(const std::string& name, StepState state);
    // Counts one examined item; every 48th call also records its path.
    void tick(const std::string& path);
    // Counts n examined items at once, as n ticks would; `pathAt(i)` (1-based
    // within the batch) names the item of each 48th count. Lets parallel walks
    // take the lock once per folder instead of once per entry.
    template <class PathAt> void tickMany(long n, PathAt pathAt);
    void setCurrent(const std::string& path);
    View view() const;

private:
    mutable std::mutex lock_;
    long files_ = 0;
    std::string current_;
    Steps steps_;
};

template <class PathAt> void ScanProgress::tickMany(long n, PathAt pathAt) {
    if (n <= 0) return;
    std::lock_guard g(lock_);
    long before = files_;
    files_ += n;
    long lastMultiple = files_ - files_ % 48;
    if (lastMultiple > before) current_ = pathAt(lastMultiple - before);
}

} // namespace kelvo
