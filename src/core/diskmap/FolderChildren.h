#pragma once
// Measuring the children of one folder for the Disk Map: every entry of the
// folder, hidden ones included, measured side by side with FS::allocatedSize.
// A folder that is itself a symbolic link is listed through it; its children
// that are links are left out and never followed, and so is anything that
// measures under 1 byte (empty files, empty folders, what cannot be measured).
// Blocks on the file system: call it off the main thread.
#include "core/diskmap/TreeNode.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kelvo {

// The tiles shown for a folder: the largest children, then one bucket.
constexpr std::size_t kDiskMapTiles = 60;

// The children of `folder`, largest first (equal sizes in name order); when
// there are more than 60, the 60 largest and then one bucket tile ("N smaller
// items", the folder's own path, the sum of the rest's sizes, isOther). A
// folder that cannot be listed gives an empty list. Once `abandoned` returns
// true (read before each child), the children not yet started are skipped:
// for a caller that no longer wants the result.
std::vector<TreeNode> measureChildren(const std::string& folder, const std::function<bool()>& abandoned = {});

// The step after measuring, on its own: a stable sort by size, largest first,
// and the bucket after the 60 largest.
std::vector<TreeNode> largestWithBucket(std::vector<TreeNode> measured, const std::string& folder);

} // namespace kelvo
