/*
 * Pins the raw strings, display values and order of the categories, and the raw strings of
 * ratings.
 */
#include "core/model/KelvoCategory.h"
#include "core/model/Rating.h"

#include <gtest/gtest.h>

using namespace kelvo;

TEST(KelvoCategory, TableRowsInRingOrder) {
    // Must match allCategories position by position, since the loop takes its length from there
    // and indexes both.
    const char* raws[] = {"apps", "photos", "media", "documents", "developer", "system", "caches"};
    for (std::size_t i = 0; i < allCategories.size(); ++i) {
        EXPECT_EQ(rawValue(allCategories[i]), raws[i]);
        EXPECT_EQ(categoryFromRaw(raws[i]), allCategories[i]);
    }
    EXPECT_EQ(color(KelvoCategory::photos), (Rgb{1.0, 0.38, 0.55}));
    EXPECT_EQ(title(KelvoCategory::developer), "Developer");
    EXPECT_EQ(symbol(KelvoCategory::system), "gearshape.fill");
    // Lookup is case-sensitive: "apps" is known, "Apps" is not.
    EXPECT_EQ(categoryFromRaw("Apps"), std::nullopt);
}

TEST(Rating, RawValues) {
    EXPECT_EQ(ratingFromRaw("keep"), Rating::keep);
    EXPECT_EQ(ratingFromRaw("Safe"), std::nullopt);
    EXPECT_EQ(rawValue(Rating::review), "review");
}
