#pragma once
// Whether the user may remove or change an item, as the permission bits and
// the effective user say; nothing is opened. Any thread.
#include <string>

namespace kelvo::platform {

// The item (an absolute path) exists, not following a link, and the user may remove it: its
// folder is writable and searchable, and a sticky folder leaves removal to the
// owner of the item or of the folder.
bool mayDelete(const std::string& path);

// The item exists and the user may change it (write access, links followed).
bool mayWrite(const std::string& path);

} // namespace kelvo::platform
