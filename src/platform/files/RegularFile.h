#pragma once
// Opening and reading files that must be plain regular files: never a FIFO, a
// device or the target of a symbolic link, and never a wait (the open does not
// block). Kelvo reads what it measures without marking it opened: where the
// kernel allows, the read leaves the access time alone, which the old-file and
// old-download steps go by.
#include <cstddef>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace kelvo::platform {

// A read-only descriptor of the regular file at `path` (links not followed),
// with its status in `st`; -1 when it is anything else or cannot be opened.
// The caller closes it. Any thread.
int openRegularFile(const std::string& path, struct stat& st);

// The first `maxBytes` of the file at `path`; nothing when it is not a regular
// file or cannot be opened. For the property lists, desktop entries and unit
// files Kelvo reads. Any thread.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes);

} // namespace kelvo::platform
