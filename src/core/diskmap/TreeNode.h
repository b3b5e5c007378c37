#pragma once
// One tile of the Disk Map: a child of the folder shown, or the single bucket
// that stands for every child after the 60 largest.
#include <cstdint>
#include <string>

namespace kelvo {

struct TreeNode {
    std::string name;       // as the folder listing gives it; the bucket's is "N smaller items"
    std::string path;       // absolute; the bucket's is the folder shown
    std::int64_t size = 0;  // allocated bytes, at least 1
    bool isDir = false;     // a directory (packages count as directories)
    bool isOther = false;   // the bucket

    // The bucket carries the folder's path, so "#other" keeps it apart from
    // any real child.
    std::string id() const { return isOther ? path + "#other" : path; }
};

} // namespace kelvo
