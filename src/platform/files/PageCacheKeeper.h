#pragma once
// Keeps a reader from flushing the user's page cache: remembers which pages of
// a file were cached before they were read, and afterwards drops only the
// pages the reading brought in. Pages that were cached before stay cached.
//
// Residency is sampled (mincore over a read-only mapping, which faults nothing
// in) in windows well ahead of the reads, so that the kernel's read-ahead has
// not yet touched a window when it is sampled. When residency cannot be
// sampled (no mapping; mincore refused on files of another owner) every page
// read counts as brought in and is dropped.
//
// One object per open file and reader; not shared between threads.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvo::platform {

class PageCacheKeeper {
public:
    // `fd` must stay open for the keeper's life; `length` is the file's length.
    PageCacheKeeper(int fd, std::int64_t length);
    ~PageCacheKeeper();
    PageCacheKeeper(const PageCacheKeeper&) = delete;
    PageCacheKeeper& operator=(const PageCacheKeeper&) = delete;

    // Call before reading [offset, offset + size)...
    void before(std::int64_t offset, std::int64_t size);
    // ...and after: drops the pages of that range that were not cached before.
    void after(std::int64_t offset, std::int64_t size);

private:
    void sample(std::int64_t from, std::int64_t to);
    bool wasCached(std::int64_t page) const;
    void drop(std::int64_t page);
    void flush();


    int fd_;
    std::int64_t length_;
    std::int64_t pageSize_;
    void* map_ = nullptr;
    // Residency of the pages [first_, first_ + resident_.size()); bit 0 of each byte.
    std::int64_t first_ = 0;
    std::vector<unsigned char> resident_;
    // Pages read and not cached before, not yet given back: [runStart_, runEnd_).
    std::int64_t runStart_ = 0;
    std::int64_t runEnd_ = 0;
};

} // namespace kelvo::platform
