#pragma once
// Listing one folder: getdents64 for the names, statx per entry for the values.
// Folders are opened with O_DIRECTORY|O_NOFOLLOW|O_CLOEXEC, and O_NOATIME where
// the kernel permits it, so our own reads never change access times and never
// open a FIFO, a device or the target of a symbolic link. Paths are bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::platform {

enum class EntryType : std::uint8_t { unknown, regular, directory, symlink, other };

// Seconds and nanoseconds since the epoch, as statx gives them.
struct FileTime {
    std::int64_t sec = 0;
    std::uint32_t nsec = 0;
    bool operator==(const FileTime&) const = default;
};

// One folder entry with the values the measuring and the walks need.
struct DirEntry {
    std::string name;                   // bytes as the kernel gives them
    EntryType type = EntryType::unknown;
    bool hasValues = false;             // statx succeeded; the fields below are valid
    std::int64_t allocated = 0;         // st_blocks * 512
    std::int64_t length = 0;            // logical size
    FileTime mtime;
    FileTime atime;
    std::uint64_t dev = 0;              // file identity is dev + ino
    std::uint64_t ino = 0;
    std::uint32_t nlink = 0;
};

// Opens a folder for reading, relative to `dirFd` (AT_FDCWD or an open folder).
// Retries without O_NOATIME when it is refused (EPERM: not our file). Returns
// the fd, or -1 with errno set. A symbolic link or a non-folder is refused.
int openFolder(int dirFd, const char* name);

// Opens the folder at `relPath` below the open folder `rootFd` without following
// a symbolic link at any step (a folder swapped for a link is refused), however
// long the path: past PATH_MAX it is opened a stretch at a time. ".." that
// would climb out of `rootFd` is refused. -1 on failure.
int openFolderBelow(int rootFd, std::string_view relPath);

// Fills the values of `name` relative to `dirFd`, links not followed. On
// failure the entry keeps its type and `hasValues` stays false.
bool readValues(int dirFd, const char* name, DirEntry& entry);

// The raw records of one open folder, "." and ".." left out. The fd stays the
// caller's; the buffer is the stream's own, so keep one stream per thread.
class DirStream {
public:
    struct Raw {
        std::string_view name;  // valid until the next call of next()
        EntryType type;         // from d_type; unknown on file systems that don't say
    };

    explicit DirStream(int fd = -1, std::size_t bufferBytes = 64 * 1024);
    DirStream(const DirStream&) = delete;
    DirStream& operator=(const DirStream&) = delete;

    // Starts over on another open folder, keeping the buffer.
    void reset(int fd);
    // The next record; false at the end, or on a read error (see failed()).
    bool next(Raw& raw);
    bool failed() const { return failed_; }

private:
    int fd_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool failed_ = false;
    bool done_ = false;
};

// Every entry of a folder with its values read (links not followed), in no set
// order; nothing when the folder cannot be opened or read to the end.
std::optional<std::vector<DirEntry>> listFolder(const std::string& path);

// The names of a folder's direct entries, hidden ones included, in no set order;
// nothing when it cannot be listed.
std::optional<std::vector<std::string>> listNames(const std::string& path);

// The values of one path itself (a link describes the link); nothing when it
// does not exist or cannot be read. `name` is the last component of the path.
std::optional<DirEntry> entryValues(const std::string& path);

} // namespace kelvo::platform
