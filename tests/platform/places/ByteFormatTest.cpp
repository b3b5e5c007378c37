/*
 * Holds formatBytes to a table of byte counts and the exact text for each, most of them placed on
 * either side of a rounding step or a change of unit.
 */
#include "platform/places/ByteFormat.h"

#include <gtest/gtest.h>

#include <limits>

using kelvo::platform::formatBytes;

TEST(ByteFormat, Table) {
    struct Case { std::int64_t bytes; const char* text; };
    for (const Case& c : {
             // Units go by 1000. KB shows no decimals, MB up to one and larger units up to two,
             // with closing zeros dropped: 1.1 GB, not 1.10. Rounding comes before the unit is
             // settled: 999,950,000 is 999.95 MB, which would round to 1000.0 and so reads 1 GB.
             Case{std::numeric_limits<std::int64_t>::min(), "Zero KB"},
             Case{-5, "Zero KB"},
             Case{0, "Zero KB"},
             Case{1, "1 byte"},
             Case{2, "2 bytes"},
             Case{999, "999 bytes"},
             Case{1'000, "1 KB"},
             Case{1'499, "1 KB"},
             Case{1'500, "2 KB"},  // half up
             Case{12'345, "12 KB"},
             Case{999'499, "999 KB"},
             Case{999'500, "1 MB"},  // rounds into the next unit
             Case{999'999, "1 MB"},
             Case{1'000'000, "1 MB"},
             Case{1'049'999, "1 MB"},
             Case{1'050'000, "1.1 MB"},
             Case{1'500'000, "1.5 MB"},
             Case{12'345'678, "12.3 MB"},
             Case{999'949'999, "999.9 MB"},
             Case{999'950'000, "1 GB"},
             Case{1'000'000'000, "1 GB"},
             Case{1'005'000'000, "1.01 GB"},
             Case{1'100'000'000, "1.1 GB"},
             Case{1'234'567'890, "1.23 GB"},
             Case{2'000'000'000, "2 GB"},
             Case{999'995'000'000, "1 TB"},
             Case{1'234'567'890'123, "1.23 TB"},
             Case{5'000'000'000'000'000, "5 PB"},
             Case{std::numeric_limits<std::int64_t>::max(), "9223.37 PB"},  // no unit above PB
         })
        EXPECT_EQ(formatBytes(c.bytes), c.text) << c.bytes;
}
