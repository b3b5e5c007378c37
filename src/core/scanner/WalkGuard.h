#pragma once
// The protected-path test for the folders the home walk meets, at a cost that
// does not grow with depth.
//
// The walk never follows a link, so below its root every parent folder is a
// real folder, and the guard's resolution of the parent through symbolic links
// (one system call per path component, on every call) cannot change its answer
// there. A cheap screen of what the guard's rules look at clears almost every
// folder; only those it cannot clear get the guard's full test. Trap: the
// screen must stay a superset of the guard's rules; the tests hold it to that.
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class WalkGuard {
public:
    // `home` and the profile's guard rows (folders protected as themselves,
    // folders protected with everything inside).
    WalkGuard(std::string home, std::vector<std::string> folders, std::vector<std::string> trees);

    // False only when the guard cannot protect the folder `path` (absolute,
    // below home, reached without links), whose last component is `name` and
    // whose parent's is `parentName`.
    bool mayBeProtected(std::string_view path, std::string_view name, std::string_view parentName) const;

    // Safety::isProtected(path) for such a folder.
    bool isProtected(const std::string& path, std::string_view name, std::string_view parentName) const;

private:
    std::string libraryPrefix_;  // home + "/Library/"
    std::vector<std::string> folders_;
    std::vector<std::string> trees_;
};

} // namespace kelvo
