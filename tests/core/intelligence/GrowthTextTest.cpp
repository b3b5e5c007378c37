// The Predict screen's weekly figure of a category's growth rate.
#include "core/intelligence/GrowthText.h"

#include <gtest/gtest.h>

#include <limits>

TEST(GrowthText, WeeklyFigure) {
    struct Case {
        double perDay;
        const char* want;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1'000'000, "+7 MB / week"},
        {-1'000'000, "\u22127 MB / week"},
        {0, "+Zero KB / week"},
        // Seven times the rate, truncated toward zero: 6.93 and -6.93 bytes.
        {0.99, "+6 bytes / week"},
        {-0.99, "\u22126 bytes / week"},
        {0.1, "+Zero KB / week"},
        {1e17, "+700 PB / week"},
        // Beyond the 64-bit byte range, or not a number at all.
        {1.4e18, "\u2014"},
        {-1.4e18, "\u2014"},
        {inf, "\u2014"},
        {-inf, "\u2014"},
        {std::numeric_limits<double>::quiet_NaN(), "\u2014"},
    };
    for (const Case& c : cases) EXPECT_EQ(kelvo::weeklyGrowthText(c.perDay), c.want) << c.perDay;
}
