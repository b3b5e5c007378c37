#pragma once
// A file time as the kernel reports it, as a Date. A Date counts nanoseconds
// in 64 bits, so times beyond about 285 years either side of 1970 (which a
// hostile file system can carry) are clamped rather than overflowing.
#include "core/model/Date.h"
#include "platform/files/DirReader.h"

#include <algorithm>

namespace kelvo {

inline Date toDate(const platform::FileTime& t) {
    using namespace std::chrono;
    constexpr std::int64_t kLimit = 9'000'000'000;
    return Date(duration_cast<Clock::duration>(seconds(std::clamp(t.sec, -kLimit, kLimit)) + nanoseconds(t.nsec)));
}

} // namespace kelvo
