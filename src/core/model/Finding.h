#pragma once
// One scan result: a kind's texts, a rating with its reason, and the items
// (largest first). At most one finding per kind exists in a result list.
#include "core/model/FileEntry.h"
#include "core/model/FindingKind.h"

#include <string>
#include <vector>

namespace kelvo {

struct Finding {
    FindingKind kind;
    std::string title;
    std::string explanation;
    std::string symbol;
    KelvoCategory category;
    Rating rating = Rating::review;
    std::string reason;
    std::vector<FileEntry> items;
    bool cleanable = true;

    // Texts from the kind, rated review with no reason, items sorted by size
    // (largest first, stable); only the Trash finding is not cleanable.
    Finding(FindingKind kind, std::vector<FileEntry> items);

    std::string_view id() const { return rawValue(kind); }
    // Bytes of the items whose own rating, or else the finding's, is safe; 0 when not cleanable.
    std::int64_t safeSize() const;

    bool operator==(const Finding&) const = default;
};

} // namespace kelvo
