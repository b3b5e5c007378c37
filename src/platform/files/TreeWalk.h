#pragma once
// The parallel deep walk of a folder tree, on many threads at once, with a
// result that does not depend on the number of threads.
//
// Two ways to use it:
// - run(): a visitor sees each folder with its entries (sorted by name), picks
//   the sub-folders to enter and returns a value for that folder. When the walk
//   is over, the values are handed to a merge function on the calling thread in
//   one canonical order: a folder's own value, then each entered sub-folder's
//   subtree, sub-folders in name order (byte order), recursively. "First met"
//   rules (hard-link identity, caps) applied in the merge therefore give the
//   same lists for 1 thread and for N.
// - measure(): the cheap path for sizes only: sums allocated bytes with a
//   shared hard-link set; no sorting, no per-folder values.
//
// Rules of every walk: symbolic links are never followed (only folders are
// opened, with O_NOFOLLOW, so a root that is a link is not walked either:
// resolve it first if the target is meant); folders on virtual file systems
// (proc, sysfs, cgroup, ...) are not entered; access times do not change; an
// unreadable folder is left out and the walk goes on. Depth and fan-out are
// bounded by memory only: no recursion per level, and the folders kept open
// for their children stay within a process-wide budget of descriptors.
#include "platform/files/DirReader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelvo::platform {

struct WalkOptions {
    // Worker threads; 0 means one per core. With 1 the calling thread does all.
    unsigned threads = 0;
    // Read before each entry, on the worker threads, concurrently. Once it has
    // returned true, no further entry is read and no further folder is opened.
    std::function<bool()> cancelled;
};

enum class WalkEnd {
    finished,   // the whole tree was walked (unreadable parts left out)
    cancelled,  // stopped by `cancelled`; what was gathered is still merged
    notWalked,  // the root is missing, not a folder, a link, or virtual
    failed,     // a visitor threw; nothing is merged
};

// One folder as the visitor sees it. Lives for the visit only; the visitor may
// keep copies of its entries, not references.
class WalkFolder {
public:
    WalkFolder(const std::string& path, std::size_t depth, std::vector<DirEntry>& entries, bool partial);

    // The root as given (trailing "/" removed), then "/" + name per level.
    const std::string& path() const { return path_; }
    // 0 for the root.
    std::size_t depth() const { return depth_; }
    // Sorted by name, byte order. Each carries its values (links described as
    // themselves) unless reading them failed.
    const std::vector<DirEntry>& entries() const { return entries_; }
    std::string childPath(std::size_t index) const;

    // Entries of type directory are entered unless skipped; nothing else ever
    // is. `index` is below entries().size().
    void skip(std::size_t index) { enter_[index] = 0; }
    bool entered(std::size_t index) const { return enter_[index] != 0; }

    // The walk was cancelled while this folder was read: `entries` holds only
    // those read before, and none will be entered.
    bool partial() const { return partial_; }

private:
    const std::string& path_;
    std::size_t depth_;
    std::vector<DirEntry>& entries_;
    std::vector<char> enter_;
    bool partial_;
};

// Totals of one measuring walk.
struct TreeTotals {
    std::int64_t bytes = 0;    // allocated bytes counted
    std::uint64_t files = 0;   // regular files counted (a file with several names once)
    std::uint64_t folders = 0; // folders read, the root included
    WalkEnd end = WalkEnd::notWalked;
};

enum class MeasureMode {
    files,       // regular files only: what every size in the system means
    everything,  // every inode below and including the root, folders, links and
                 // special files too, each once: what `du -s` counts
};

class TreeWalk {
public:
    explicit TreeWalk(WalkOptions options = {});

    // Called by run() once per folder read, on a worker thread, with the number
    // of entries examined there (before a cancel, if one came). For
    // ScanProgress::tickMany; must be thread-safe.
    using Progress = std::function<void(const WalkFolder& folder, std::size_t items)>;
    TreeWalk& onProgress(Progress progress);

    // `visit(WalkFolder&)` runs on worker threads, many at once, and returns the
    // folder's value (any movable type); `merge(Value&&)` runs on the calling
    // thread after the walk, in the canonical order above. A folder that cannot
    // be opened is not visited.
    template <class Visit, class Merge>
    WalkEnd run(const std::string& root, Visit&& visit, Merge&& merge) const;

    // Allocated bytes below `root` (a folder). Hard links count once per call,
    // keyed by device and inode.
    TreeTotals measure(const std::string& root, MeasureMode mode = MeasureMode::files) const;

    // The type-erased form behind run(): `visit` returns an owned value (may be
    // null), `merge` takes it back.
    using Value = std::unique_ptr<void, void (*)(void*)>;
    WalkEnd runErased(const std::string& root, const std::function<Value(WalkFolder&)>& visit,
                      const std::function<void(Value&)>& merge) const;

private:
    WalkOptions options_;
    Progress progress_;
};

template <class Visit, class Merge>
WalkEnd TreeWalk::run(const std::string& root, Visit&& visit, Merge&& merge) const {
    using R = std::decay_t<std::invoke_result_t<Visit&, WalkFolder&>>;
    auto erasedVisit = [&visit](WalkFolder& folder) -> Value {
        return Value(new R(visit(folder)), [](void* p) { delete static_cast<R*>(p); });
    };
    auto erasedMerge = [&merge](Value& value) { merge(std::move(*static_cast<R*>(value.get()))); };
    return runErased(root, erasedVisit, erasedMerge);
}

} // namespace kelvo::platform
