#pragma once
// Running a scan's steps side by side on a bounded number of threads, and the
// one wrapper every step runs in: running, then the work, then done, with any
// exception caught there, so none crosses a thread and a failed step simply
// gives no findings.
#include "core/model/Finding.h"
#include "core/model/ScanProgress.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kelvo {

// Runs every job on at most `threads` threads, the calling one among them, and
// returns when all have finished. Jobs must not throw. When no further thread
// can be had, the ones there are run the rest.
void runJobs(const std::vector<std::function<void()>>& jobs, unsigned threads);

// Sets `name` running, runs `work`, sets `name` done; a work that throws gives
// no findings.
std::vector<Finding> runStep(ScanProgress& progress, const std::string& name,
                             const std::function<std::vector<Finding>()>& work) noexcept;

// Collects the findings of steps that finish on several threads, in the order
// they finish.
class FindingSink {
public:
    // Never throws: a result that cannot be kept is dropped like a failed step's.
    void add(std::vector<Finding> found) noexcept;
    std::vector<Finding> take() { std::lock_guard g(lock_); return std::move(result_); }

private:
    std::mutex lock_;
    std::vector<Finding> result_;
};

// The threads for a scan's step groups: one per core, at least 2, at most 8.
unsigned stepThreads();

} // namespace kelvo
