#pragma once
// Measuring helpers: turn a path on disk into numbers the rest of the system
// trusts. Every size is allocated bytes (st_blocks * 512), never logical length.
// Stateless; any thread, many at once; they block on the file system, so
// callers run them off the main thread.
#include "core/model/Date.h"
#include "core/model/FileEntry.h"
#include "platform/files/DirReader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelvo::FS {

// The size values read for one item.
struct SizeValues {
    std::optional<std::int64_t> totalFileAllocatedSize;
    std::optional<std::int64_t> fileAllocatedSize;
    bool isRegularFile = false;
    bool isSymbolicLink = false;
};

// The size values of an entry a listing or walk already read: both sizes are
// its allocated blocks, and only a regular file has any. None when unread.
std::optional<SizeValues> sizeValues(const platform::DirEntry& entry);

// Total allocated size when present, else allocated size, else 0; none: 0.
std::int64_t fileSize(const std::optional<SizeValues>& values);

// Allocated bytes of a file, or of every regular file below a folder (hidden
// files included). Symbolic links are neither followed nor counted, a file with
// several names counts once, virtual file systems are not entered, access
// times do not change. 0 when the path does not exist.
std::int64_t allocatedSize(const std::string& path);

// A FileEntry with the path's allocated size, modification date and the note.
FileEntry entry(const std::string& path, std::optional<std::string> note = std::nullopt);

// When the file was last used: its access time, else its modification time.
std::optional<Date> lastOpened(const std::string& path);

} // namespace kelvo::FS
