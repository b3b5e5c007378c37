#pragma once
// Reads a small file that must be a plain regular file: never a FIFO, a device
// or the target of a symbolic link, and never a wait (the open does not block).
// For the property lists, desktop entries and unit files Kelvo reads.
#include <cstddef>
#include <optional>
#include <string>

namespace kelvo::platform {

// The first `maxBytes` of the file at `path`; nothing when it is not a regular
// file (links not followed) or cannot be opened. Any thread.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes);

} // namespace kelvo::platform
