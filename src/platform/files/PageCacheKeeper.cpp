#include "platform/files/PageCacheKeeper.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace kelvo::platform {
namespace {

// Sampled ahead of the reads; read-ahead runs up to twice the device's
// read-ahead size past a read (16 MiB for 8 MiB devices), less than the margin.
constexpr std::int64_t window = 64 << 20;
constexpr std::int64_t margin = 32 << 20;
// A multiple of the largest page-cache folio (2 MiB with 4 KiB pages).
constexpr std::int64_t dropAlign = 4 << 20;

} // namespace

PageCacheKeeper::PageCacheKeeper(int fd, std::int64_t length)
    : fd_(fd), length_(std::max<std::int64_t>(length, 0)), pageSize_(::sysconf(_SC_PAGESIZE)) {
    if (pageSize_ <= 0) pageSize_ = 4096;
    if (length_ > 0) {
        void* m = ::mmap(nullptr, static_cast<std::size_t>(length_), PROT_READ, MAP_SHARED, fd_, 0);
        if (m != MAP_FAILED) map_ = m;
    }
}

PageCacheKeeper::~PageCacheKeeper() {
    flush();
    if (map_) ::munmap(map_, static_cast<std::size_t>(length_));
}

void PageCacheKeeper::before(std::int64_t offset, std::int64_t size) {
    if (!map_ || size <= 0) return;
    const std::int64_t firstPage = offset / pageSize_;
    const std::int64_t endPage = std::min((offset + size + pageSize_ - 1) / pageSize_,
                                          (length_ + pageSize_ - 1) / pageSize_);
    const std::int64_t have = first_ + static_cast<std::int64_t>(resident_.size());
    const bool covered = firstPage >= first_ && firstPage <= have;
    if (covered && (endPage + margin / pageSize_ <= have || have * pageSize_ >= length_)) return;

    if (covered) {
        // Slide: keep what is known from the read position on, sample past it.
        resident_.erase(resident_.begin(), resident_.begin() + (firstPage - first_));
        first_ = firstPage;
        sample(have, std::max(endPage, have) + window / pageSize_);
    } else {
        resident_.clear();
        first_ = firstPage;
        sample(firstPage, std::max(endPage, firstPage + window / pageSize_));
    }
}

void PageCacheKeeper::sample(std::int64_t from, std::int64_t to) {
    to = std::min(to, (length_ + pageSize_ - 1) / pageSize_);
    if (to <= from) return;
    std::size_t old = resident_.size();
    resident_.resize(old + static_cast<std::size_t>(to - from), 0);
    auto* start = static_cast<unsigned char*>(map_) + from * pageSize_;
    std::size_t bytes = static_cast<std::size_t>(std::min(to * pageSize_, length_) - from * pageSize_);
    // On failure the bytes stay 0: nothing counts as cached, everything read is dropped.
    if (::mincore(start, bytes, resident_.data() + old) != 0)
        std::fill(resident_.begin() + static_cast<std::ptrdiff_t>(old), resident_.end(), 0);
}

bool PageCacheKeeper::wasCached(std::int64_t page) const {
    std::int64_t i = page - first_;
    return i >= 0 && i < static_cast<std::int64_t>(resident_.size()) && (resident_[static_cast<std::size_t>(i)] & 1);
}

void PageCacheKeeper::after(std::int64_t offset, std::int64_t size) {
    if (size <= 0) return;
    const std::int64_t firstPage = offset / pageSize_;
    const std::int64_t endPage = (offset + size + pageSize_ - 1) / pageSize_;
    for (std::int64_t p = firstPage; p < endPage; ++p) {
        if (!map_ || !wasCached(p)) drop(p);
        else flush();
    }
    // Give back the aligned part of a long run; its tail may share a folio with what comes next.
    const std::int64_t alignPages = std::max<std::int64_t>(dropAlign / pageSize_, 1);
    const std::int64_t cut = runEnd_ / alignPages * alignPages;
    if (cut - runStart_ >= alignPages) {
        ::posix_fadvise(fd_, runStart_ * pageSize_, (cut - runStart_) * pageSize_, POSIX_FADV_DONTNEED);
        runStart_ = cut;
    }
}

void PageCacheKeeper::drop(std::int64_t page) {
    if (runEnd_ > runStart_ && page == runEnd_) {
        ++runEnd_;
        return;
    }
    flush();
    runStart_ = page;
    runEnd_ = page + 1;
}

void PageCacheKeeper::flush() {
    if (runEnd_ <= runStart_) return;
    // A run that reaches the end of the file is given back to the end (length
    // 0), so that a folio reaching past the last byte goes too.
    const bool toEnd = runEnd_ * pageSize_ >= length_;
    ::posix_fadvise(fd_, runStart_ * pageSize_, toEnd ? 0 : (runEnd_ - runStart_) * pageSize_, POSIX_FADV_DONTNEED);
    runStart_ = runEnd_ = 0;
}

} // namespace kelvo::platform
