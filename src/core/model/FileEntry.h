#pragma once
// One file or folder offered for clean-up. The path is its identity.
#include "core/model/Date.h"
#include "core/model/Rating.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

struct FileEntry {
    std::string path;                 // absolute; bytes as the kernel gives them
    std::int64_t size = 0;            // allocated bytes on disk
    std::optional<Date> modified;     // content modification date
    std::optional<Date> lastOpened;   // last-used date, where a step looked it up
    std::optional<Rating> rating;     // absent: the finding's rating applies
    std::optional<std::string> note;  // one-line remark

    const std::string& id() const { return path; }
    bool operator==(const FileEntry&) const = default;
};

} // namespace kelvo
