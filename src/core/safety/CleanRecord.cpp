#include "core/safety/CleanRecord.h"

#include "platform/stored/Saturating.h"

namespace kelvo {

std::int64_t CleanRecord::freed() const {
    // Sizes may come from a stored file written by anyone: saturate rather
    // than overflow.
    std::int64_t sum = 0;
    for (const TrashedItem& item : items) sum = platform::addSaturating(sum, item.size);
    return sum;
}

} // namespace kelvo
