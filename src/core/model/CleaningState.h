#pragma once
// The progress of a running clean-up, shown by the overlay.
#include <cstdint>
#include <string>

namespace kelvo {

struct CleaningState {
    int total = 0;
    int done = 0;
    std::string current;
    bool finished = false;
    std::int64_t freed = 0;
    int moved = 0;
    int failed = 0;
    std::string planTitle;
    std::string notice;  // a sentence for the summary: why an uninstall moved nothing; "" for none
    bool operator==(const CleaningState&) const = default;
};

} // namespace kelvo
