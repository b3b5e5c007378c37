#pragma once
// Virtual file systems (proc, sysfs, cgroup, debugfs, ...): kernel views that
// hold no user data, which measuring and walks never enter. The test is cheap
// enough to run only where a folder's device differs from its parent's.
#include <cstdint>

namespace kelvo::platform {

// True when the open folder `fd` lies on a virtual file system. devtmpfs
// reports the tmpfs magic, so a tmpfs mount is told apart by its type in
// /proc/self/mountinfo; when that cannot be read it counts as real.
bool isVirtualFs(int fd);

// True for the statfs magic numbers of the virtual file systems.
bool isVirtualFsMagic(std::int64_t magic);

} // namespace kelvo::platform
