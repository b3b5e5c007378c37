#pragma once
// A fixture home folder in a fresh temporary folder. While it lives, HOME and
// the XDG base variables point into it, and the cached home folder is reloaded,
// so nothing a test does reaches the real home or the real Trash.
#include "core/model/FileEntry.h"
#include "platform/places/Profile.h"

#include <cstdint>
#include <string>

namespace kelvo::testing {

class FixtureHome {
public:
    explicit FixtureHome(platform::ProfileKind profile = platform::ProfileKind::linux);
    ~FixtureHome();
    FixtureHome(const FixtureHome&) = delete;
    FixtureHome& operator=(const FixtureHome&) = delete;

    // The temporary folder that holds the home (and room for "other volume" stand-ins).
    const std::string& root() const { return root_; }
    // The home folder itself: root()/home/user.
    const std::string& home() const { return home_; }
    // home() + "/" + rel.
    std::string path(const std::string& rel) const;

    // Creates the folder (with parents) below home; returns its absolute path.
    std::string mkdir(const std::string& rel) const;
    // Writes a file below home with the given text (parents created).
    std::string write(const std::string& rel, const std::string& content = {}) const;
    // Writes a file of `bytes` bytes whose space is really allocated (fallocate).
    std::string allocate(const std::string& rel, std::int64_t bytes) const;
    // Sets modification and access times, in seconds since the epoch.
    void setTimes(const std::string& rel, std::int64_t mtime, std::int64_t atime) const;

private:
    std::string root_;
    std::string home_;
};

// While it lives, writes past `bytes` fail (EFBIG) instead of raising SIGXFSZ:
// a write that fails part-way, which holds even for root. Process-wide.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

private:
    bool active_ = false;
    bool saved_ = false;
    std::uint64_t savedCur_ = 0, savedMax_ = 0;
    void (*savedHandler_)(int) = nullptr;
};

// A FileEntry with only a path, a size and optionally its own rating.
inline FileEntry entryOf(std::string path, std::int64_t size, std::optional<Rating> rating = std::nullopt) {
    FileEntry e;
    e.path = std::move(path);
    e.size = size;
    e.rating = rating;
    return e;
}

// n bytes of reproducible noise: equal seeds give equal content.
std::string pseudoRandomBytes(std::size_t n, std::uint32_t seed);

// Allocated bytes of one path as the kernel reports them (st_blocks * 512).
std::int64_t allocatedBytes(const std::string& absPath);
// Reads a whole file; "" when it cannot be read.
std::string readFile(const std::string& absPath);
// Creates parents and writes a file at an absolute path.
void writeFile(const std::string& absPath, const std::string& content);

} // namespace kelvo::testing
