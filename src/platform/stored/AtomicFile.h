#pragma once
// Whole-file reads and atomic whole-file replacement: readers see either the
// old file or the new one, never a part, even if the process stops mid-write.
// Blocking; any thread; one writer per target at a time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo::platform {

// Writes `bytes` to a fresh temporary file in the target's folder (created
// exclusively, so nothing else is overwritten), flushes it to disk, renames it
// over `path` and flushes the folder. On any failure the temporary file is
// removed, `path` is left as it was, and false is returned.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

enum class ReadStatus {
    ok,
    missing,     // nothing at the path (or a parent is not a folder)
    unreadable,  // something is there but could not be read whole
};

struct FileRead {
    ReadStatus status = ReadStatus::missing;
    std::string bytes;  // only when ok
};

// The whole file, or why not. Only a regular file (a link to one is
// followed) is read, opened without waiting: a FIFO, a device or a folder is
// unreadable, never opened for reading, and so is a file larger than
// `maxBytes`.
FileRead readWholeFileStatus(const std::string& path, std::size_t maxBytes = SIZE_MAX);
// The whole file; nothing when missing or unreadable.
std::optional<std::string> readWholeFile(const std::string& path);

// Eight random letters and digits, for a temporary file's name.
std::string randomSuffix();
// Writes all of `bytes` to `fd`, through short writes and interruptions.
bool writeAll(int fd, std::string_view bytes);

// Removes the temporary files that writes to `path` left behind when the
// process stopped mid-write (".<name>.tmp-*" beside it; regular files only).
// Only while no write to `path` runs.
void removeLeftoverTemporaries(const std::string& path);

} // namespace kelvo::platform
