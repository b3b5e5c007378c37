#include "core/safety/CleanRecord.h"

#include <limits>

namespace kelvo {

std::int64_t CleanRecord::freed() const {
    // Sizes may come from a stored file written by anyone: saturate rather
    // than overflow.
    std::int64_t sum = 0;
    for (const TrashedItem& item : items) {
        std::int64_t r;
        if (__builtin_add_overflow(sum, item.size, &r))
            r = item.size > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
        sum = r;
    }
    return sum;
}

} // namespace kelvo
