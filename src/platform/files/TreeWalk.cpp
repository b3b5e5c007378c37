#include "platform/files/TreeWalk.h"

#include "platform/files/HardLinkSet.h"
#include "platform/stored/Saturating.h"
#include "platform/files/VirtualFs.h"
#include "platform/files/WalkPool.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <thread>

namespace kelvo::platform {
namespace {

// Folders kept open so their sub-folders can be opened relative to them. All
// walks of the process share one budget, a quarter of the descriptor limit.
// Once it runs low, only every 32nd level is kept, so that a folder whose
// parent was not kept opens from a kept ancestor at most a few levels up: a
// very deep tree then costs no more than a shallow one per folder.
std::atomic<int> keptOpen{0};
constexpr std::size_t kSparseLevels = 32;

int keptBudget() {
    static const int budget = [] {
        rlimit rl{};
        rlim_t soft = ::getrlimit(RLIMIT_NOFILE, &rl) == 0 ? rl.rlim_cur : 1024;
        if (soft == RLIM_INFINITY || soft > 65536) soft = 65536;
        return std::clamp(static_cast<int>(soft / 4), 8, 4096);
    }();
    return budget;
}

struct KeptFd {
    int fd;
    bool counted;
    KeptFd(int f, bool c) : fd(f), counted(c) {}
    KeptFd(const KeptFd&) = delete;
    KeptFd& operator=(const KeptFd&) = delete;
    ~KeptFd() {
        ::close(fd);
        if (counted) keptOpen.fetch_sub(1, std::memory_order_relaxed);
    }
};
using KeptFdPtr = std::shared_ptr<KeptFd>;

// Takes ownership of the fd of a folder at `depth` when the budget allows;
// null (fd left to the caller) when not.
KeptFdPtr keep(int fd, std::size_t depth) {
    const int budget = keptBudget();
    const int limit = depth % kSparseLevels == 0 ? budget : budget - budget / 4;
    if (keptOpen.fetch_add(1, std::memory_order_relaxed) >= limit) {
        keptOpen.fetch_sub(1, std::memory_order_relaxed);
        return nullptr;
    }
    try {
        return std::make_shared<KeptFd>(fd, true);
    } catch (...) {
        keptOpen.fetch_sub(1, std::memory_order_relaxed);
        return nullptr;
    }
}

void dropNothing(void*) {}

// A folder's values of the canonical walk; children in name order.
struct Node {
    TreeWalk::Value value{nullptr, &dropNothing};
    std::vector<Node*> children;
};

struct Task {
    std::string path;
    std::size_t nameAt = 0;   // where the folder's own name starts in `path`
    std::size_t depth = 0;
    KeptFdPtr anchor;         // an open ancestor: the parent, or a kept one further up
    std::size_t anchorEnd = 0; // `path` from here on is relative to `anchor`
    std::uint64_t dev = 0;    // from the parent's listing
    bool devKnown = false;
    std::uint64_t parentDev = 0;
    Node* node = nullptr;     // canonical walk only
};

std::string normalisedRoot(const std::string& root) {
    auto end = root.find_last_not_of('/');
    if (end == std::string::npos) return root.empty() ? root : std::string("/");
    return root.substr(0, end + 1);
}

std::string childPathOf(const std::string& folder, std::string_view name) {
    std::string p;
    p.reserve(folder.size() + 1 + name.size());
    if (folder != "/") p = folder;
    p += '/';
    p += name;
    return p;
}

unsigned threadCount(unsigned asked) {
    if (asked) return asked;
    unsigned n = std::thread::hardware_concurrency();
    return n ? n : 1;
}

// Shared by both kinds of walk: the open root and how to open any task's folder.
class Opener {
public:
    explicit Opener(const std::string& root) : root_(normalisedRoot(root)) {}

    // Opens the root; false when it is missing, not a folder, a link or virtual.
    bool openRoot() {
        if (root_.empty()) return false;
        int fd = openFolder(AT_FDCWD, root_.c_str());
        if (fd < 0) return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || isVirtualFs(fd)) {
            ::close(fd);
            return false;
        }
        rootDev_ = static_cast<std::uint64_t>(st.st_dev);
        rootBytes_ = bytesOfBlocks(static_cast<std::uint64_t>(st.st_blocks));
        try {
            rootFd_ = std::make_shared<KeptFd>(fd, false);
        } catch (...) {
            ::close(fd);
            return false;
        }
        return true;
    }

    Task rootTask(Node* node) const {
        Task t;
        t.path = root_;
        t.nameAt = root_.size();
        t.dev = t.parentDev = rootDev_;
        t.devKnown = true;
        t.node = node;
        return t;
    }

    Task childTask(const Task& parent, std::string_view name, const DirEntry& entry, std::uint64_t parentDev) const {
        Task t;
        t.path = childPathOf(parent.path, name);
        t.nameAt = t.path.size() - name.size();
        t.depth = parent.depth + 1;
        t.dev = entry.dev;
        t.devKnown = entry.hasValues;
        t.parentDev = parentDev;
        return t;
    }

    // The task's folder, opened; -1 when it cannot be, or lies on a virtual
    // file system. `owned` tells whether the caller must close it.
    int open(const Task& t, bool& owned) const {
        owned = false;
        if (t.depth == 0) return rootFd_->fd;
        int fd = t.anchorEnd == t.nameAt ? openFolder(t.anchor->fd, t.path.c_str() + t.nameAt)
                                         : openFolderBelow(t.anchor->fd, std::string_view(t.path).substr(t.anchorEnd));
        if (fd < 0) return -1;
        // Only a change of device can mean another file system.
        if ((!t.devKnown || t.dev != t.parentDev) && isVirtualFs(fd)) {
            ::close(fd);
            return -1;
        }
        owned = true;
        return fd;
    }

    // Gives the children of `t` (opened as `fd`) the ancestor to open from: the
    // folder itself when it can be kept open, else the folder's own anchor.
    // Takes the fd when `owned`.
    void handOver(const Task& t, int fd, bool owned, std::vector<Task>& children) const {
        KeptFdPtr self = owned ? keep(fd, t.depth) : rootFd_;
        if (!self && owned) ::close(fd);
        for (Task& c : children) {
            c.anchor = self ? self : t.anchor;
            c.anchorEnd = self ? c.nameAt : t.anchorEnd;
        }
    }

    std::uint64_t devOf(const Task& t, int fd) const {
        if (t.devKnown) return t.dev;
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_dev) : 0;
    }

    std::int64_t rootBytes() const { return rootBytes_; }

private:
    std::string root_;
    KeptFdPtr rootFd_;
    std::uint64_t rootDev_ = 0;
    std::int64_t rootBytes_ = 0;
};

// Closes a folder the task opened, unless it was handed over to the children.
struct FdGuard {
    int fd;
    bool owned;
    FdGuard(int f, bool o) : fd(f), owned(o) {}
    ~FdGuard() {
        if (owned) ::close(fd);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
};

bool needsValues(EntryType t) {
    return t == EntryType::regular || t == EntryType::directory || t == EntryType::unknown;
}

} // namespace

WalkFolder::WalkFolder(const std::string& path, std::size_t depth, std::vector<DirEntry>& entries, bool partial)
    : path_(path), depth_(depth), entries_(entries), enter_(entries.size(), 0), partial_(partial) {
    if (partial) return;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].type == EntryType::directory) enter_[i] = 1;
}

std::string WalkFolder::childPath(std::size_t index) const { return childPathOf(path_, entries_[index].name); }

TreeWalk::TreeWalk(WalkOptions options) : options_(std::move(options)) {}

TreeWalk& TreeWalk::onProgress(Progress progress) {
    progress_ = std::move(progress);
    return *this;
}

WalkEnd TreeWalk::runErased(const std::string& root, const std::function<Value(WalkFolder&)>& visit,
                            const std::function<void(Value&)>& merge) const {
    Opener opener(root);
    if (!opener.openRoot()) return WalkEnd::notWalked;

    WalkPool<Task> pool(threadCount(options_.threads));
    std::vector<std::deque<Node>> nodes(pool.threads());
    std::vector<std::unique_ptr<DirStream>> streams(pool.threads());  // made on first use
    std::atomic<bool> cancelled{false};
    std::atomic<bool> failed{false};
    nodes[0].emplace_back();
    Node* rootNode = &nodes[0].back();

    auto isCancelled = [&] {
        if (options_.cancelled && options_.cancelled()) {
            cancelled.store(true);
            pool.stop();
            return true;
        }
        return false;
    };

    pool.run(opener.rootTask(rootNode), [&](unsigned me, Task& task, std::vector<Task>& children) {
        try {
            if (isCancelled()) return;
            bool owned = false;
            int fd = opener.open(task, owned);
            if (fd < 0) return;
            FdGuard guard{fd, owned};
            std::vector<DirEntry> entries;
            bool partial = false;
            if (!streams[me]) streams[me] = std::make_unique<DirStream>();
            DirStream& stream = *streams[me];
            stream.reset(fd);
            DirStream::Raw raw;
            while (stream.next(raw)) {
                if (isCancelled()) {
                    partial = true;
                    break;
                }
                DirEntry& e = entries.emplace_back();
                e.name = std::string(raw.name);
                e.type = raw.type;
                readValues(fd, e.name.c_str(), e);
            }
            std::sort(entries.begin(), entries.end(),
                      [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
            WalkFolder folder(task.path, task.depth, entries, partial);
            if (progress_) progress_(folder, entries.size());
            task.node->value = visit(folder);

            std::uint64_t dev = opener.devOf(task, fd);
            std::vector<Task> mine;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (!folder.entered(i)) continue;
                Task child = opener.childTask(task, entries[i].name, entries[i], dev);
                Node& n = nodes[me].emplace_back();
                task.node->children.push_back(&n);
                child.node = &n;
                mine.push_back(std::move(child));
            }
            if (mine.empty() || pool.stopped()) return;
            guard.owned = false;
            opener.handOver(task, fd, owned, mine);
            for (Task& c : mine) children.push_back(std::move(c));
        } catch (...) {
            failed.store(true);
            pool.stop();
        }
    });

    if (failed.load() || pool.failed()) return WalkEnd::failed;
    // Pre-order without recursion: a folder's value, then its children in name order.
    std::vector<Node*> stack{rootNode};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->value) {
            merge(n->value);
            n->value.reset();
        }
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(*it);
    }
    return cancelled.load() ? WalkEnd::cancelled : WalkEnd::finished;
}

TreeTotals TreeWalk::measure(const std::string& root, MeasureMode mode) const {
    TreeTotals out;
    Opener opener(root);
    if (!opener.openRoot()) return out;

    struct alignas(64) Sums {
        std::int64_t bytes = 0;
        std::uint64_t files = 0;
        std::uint64_t folders = 0;
    };
    WalkPool<Task> pool(threadCount(options_.threads));
    std::vector<Sums> sums(pool.threads());
    std::vector<std::unique_ptr<DirStream>> streams(pool.threads());  // made on first use
    HardLinkSet links;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> failed{false};
    const bool everything = mode == MeasureMode::everything;
    const bool canCancel = static_cast<bool>(options_.cancelled);
    if (everything) sums[0].bytes = addSaturating(sums[0].bytes, opener.rootBytes());

    pool.run(opener.rootTask(nullptr), [&](unsigned me, Task& task, std::vector<Task>& children) {
        try {
            bool owned = false;
            int fd = opener.open(task, owned);
            if (fd < 0) return;
            FdGuard guard{fd, owned};
            Sums& s = sums[me];
            ++s.folders;
            std::uint64_t dev = opener.devOf(task, fd);
            if (!streams[me]) streams[me] = std::make_unique<DirStream>();
            DirStream& stream = *streams[me];
            stream.reset(fd);
            DirStream::Raw raw;
            DirEntry e;
            while (stream.next(raw)) {
                if (canCancel && options_.cancelled()) {
                    cancelled.store(true);
                    pool.stop();
                    break;
                }
                if (!everything && !needsValues(raw.type)) continue;
                e.type = raw.type;
                if (!readValues(fd, raw.name.data(), e)) continue;
                if (e.type == EntryType::directory) {
                    // A folder's own blocks: only du's count has them. Folders
                    // cannot be hard-linked, so no identity test.
                    if (everything) s.bytes = addSaturating(s.bytes, e.allocated);
                    children.push_back(opener.childTask(task, raw.name, e, dev));
                    continue;
                }
                if (e.type != EntryType::regular && !everything) continue;
                if (e.nlink > 1 && !links.firstTime(e.dev, e.ino)) continue;
                s.bytes = addSaturating(s.bytes, e.allocated);
                if (e.type == EntryType::regular) ++s.files;
            }
            if (children.empty() || pool.stopped()) {
                children.clear();
                return;
            }
            guard.owned = false;
            opener.handOver(task, fd, owned, children);
        } catch (...) {
            failed.store(true);
            pool.stop();
        }
    });

    for (const Sums& s : sums) {
        out.bytes = addSaturating(out.bytes, s.bytes);
        out.files += s.files;
        out.folders += s.folders;
    }
    out.end = (failed.load() || pool.failed()) ? WalkEnd::failed
              : cancelled.load()                ? WalkEnd::cancelled
                                                : WalkEnd::finished;
    return out;
}

} // namespace kelvo::platform
