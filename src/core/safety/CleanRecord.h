#pragma once
// One History entry: the items one clean-up moved to the Trash, so that they
// can be put back.
#include "core/model/Date.h"
#include "core/model/Uuid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

struct TrashedItem {
    std::string original;  // path before the move; the item's identity
    std::string trashed;   // path inside the Trash, or "" when none was reported
    std::int64_t size = 0; // allocated bytes when moved
    bool restored = false;

    const std::string& id() const { return original; }
    bool operator==(const TrashedItem&) const = default;
};

struct CleanRecord {
    Uuid id = Uuid::random();
    Date date;
    std::string title;
    std::vector<TrashedItem> items;  // in moving order
    std::int64_t failed = 0;
    // While the clean-up is still moving: the chosen entries not yet in
    // `items` (`original` and `size` only). Stored with the record until the
    // move returns, so that what a clean-up cut short had moved can be found
    // in the Trash at the next start; empty in every finished record.
    std::vector<TrashedItem> pending;

    // Sum of all items' sizes, restored ones included.
    std::int64_t freed() const;
    bool operator==(const CleanRecord&) const = default;
};

} // namespace kelvo
