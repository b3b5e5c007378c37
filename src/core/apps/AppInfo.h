#pragma once
// One installed application, as the uninstaller lists it. Its path is its
// identity; equality takes every field, the size with its absence, so a value
// whose size has been measured meanwhile is a different value.
#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

struct AppInfo {
    std::string path;                 // absolute path of the bundle or image
    std::string name;                 // its own name, else the file name with every occurrence of the ending removed
    std::string bundleID;             // "" when it has none or cannot be read
    std::optional<std::int64_t> size; // allocated bytes; absent until measured

    const std::string& id() const { return path; }
    bool operator==(const AppInfo&) const = default;
};

} // namespace kelvo
