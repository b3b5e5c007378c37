#pragma once
// Whole-file reads and atomic whole-file replacement: readers see either the
// old file or the new one, never a part, even if the process stops mid-write.
// Blocking; any thread; one writer per target at a time.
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

// The whole file, or why not.
FileRead readWholeFileStatus(const std::string& path);
// The whole file; nothing when missing or unreadable.
std::optional<std::string> readWholeFile(const std::string& path);

} // namespace kelvo::platform
