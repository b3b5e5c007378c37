/*
 * Fixed instants are written as UTC text in a long and a compact form, and long texts are read
 * back into instants. Both directions work in whole seconds, so fractions are lost. The reader is
 * strict: a text that differs from the accepted shape, or names an impossible date or time, gives
 * no value.
 */
#include "platform/stored/IsoDate.h"

#include <gtest/gtest.h>

using namespace kelvo::platform;
using namespace std::chrono;

namespace {
// The cast turns seconds into whatever tick TimePoint uses, so the tables can hold plain Unix
// seconds.
TimePoint at(long long secs) { return TimePoint{duration_cast<TimePoint::duration>(seconds{secs})}; }
} // namespace

// Rounding goes down, not towards zero. Half a second before the epoch belongs to second -1 and is
// written 23:59:59; cutting towards zero would give 1970-01-01T00:00:00Z.
TEST(IsoDate, WritesWholeSecondsInUtc) {
    struct Case { TimePoint t; const char* text; const char* compact; };
    for (const Case& c : {
             Case{at(0), "1970-01-01T00:00:00Z", "19700101T000000Z"},
             Case{at(1797595200), "2026-12-18T12:00:00Z", "20261218T120000Z"},
             Case{at(1797595200) + milliseconds(999), "2026-12-18T12:00:00Z", "20261218T120000Z"},
             Case{at(951782400), "2000-02-29T00:00:00Z", "20000229T000000Z"},
             Case{at(0) - milliseconds(500), "1969-12-31T23:59:59Z", "19691231T235959Z"},  // towards the past
         }) {
        EXPECT_EQ(formatIsoDate(c.t), c.text);
        EXPECT_EQ(formatIsoDateCompact(c.t), c.compact);
    }
}

// The offset is subtracted to reach UTC: 13:30 at +01:30 and 07:00 at -05:00 are both 12:00. A
// zone is required, and an offset needs its colon.
TEST(IsoDate, Reads) {
    struct Case { const char* text; std::optional<long long> secs; };
    for (const Case& c : {
             Case{"2026-12-18T12:00:00Z", 1797595200},
             Case{"1970-01-01T00:00:00Z", 0},
             Case{"2000-02-29T00:00:00Z", 951782400},
             Case{"2026-12-18T12:00:00.999Z", 1797595200},  // fraction dropped
             Case{"2026-12-18T13:30:00+01:30", 1797595200},
             Case{"2026-12-18T07:00:00-05:00", 1797595200},
             Case{"2026-12-18T12:00:00.5+00:00", 1797595200},
             Case{"2026-12-18T12:00:00", std::nullopt},
             Case{"2026-12-18 12:00:00Z", std::nullopt},
             Case{"2026-12-18t12:00:00z", std::nullopt},
             Case{"2026-12-18T12:00Z", std::nullopt},
             Case{"2026-12-18T12:00:00.Z", std::nullopt},
             Case{"2026-12-18T12:00:00+0100", std::nullopt},
             Case{"2026-12-18T12:00:00Z ", std::nullopt},
             Case{"26-12-18T12:00:00Z", std::nullopt},
             Case{"2026-13-01T00:00:00Z", std::nullopt},
             Case{"2025-02-29T00:00:00Z", std::nullopt},
             Case{"2026-12-18T24:00:00Z", std::nullopt},
             Case{"2026-12-18T23:59:60Z", std::nullopt},
             Case{"2026-12-18T12:00:00+24:00", std::nullopt},
             Case{"0001-01-01T00:00:00Z", std::nullopt},  // beyond what the clock holds
             Case{"9999-12-31T23:59:59Z", std::nullopt},
             Case{"", std::nullopt},
         }) {
        auto t = parseIsoDate(c.text);
        // Both sides must agree on having a value before either is dereferenced; rows that expect
        // a refusal end here.
        ASSERT_EQ(t.has_value(), c.secs.has_value()) << c.text;
        if (t) {
            EXPECT_EQ(*t, at(*c.secs)) << c.text;
        }
    }
}
