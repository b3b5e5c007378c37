/*
 * Checks the model types behind the results list: how a Finding fills itself from its kind, sorts
 * its items and adds up what is safe to remove, and how kinds, sheets and UUIDs turn into text and
 * back.
 */
#include "core/model/Finding.h"
#include "core/model/SheetKind.h"

#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kelvo;

namespace {
FileEntry item(std::string path, std::int64_t size, std::optional<Rating> r = std::nullopt) {
    return kelvo::testing::entryOf(std::move(path), size, r);
}
} // namespace

TEST(Finding, TakesTextsFromKindAndStartsUnderReview) {
    Finding f(FindingKind::caches, {});
    EXPECT_EQ(f.title, "App caches");
    EXPECT_EQ(f.symbol, "internaldrive.fill");
    EXPECT_EQ(f.category, KelvoCategory::caches);
    EXPECT_EQ(f.rating, Rating::review);
    EXPECT_EQ(f.reason, "");
    EXPECT_TRUE(f.cleanable);
    EXPECT_EQ(f.safeSize(), 0);
    EXPECT_EQ(f.id(), "caches");
}

TEST(Finding, SortsLargestFirstKeepingInputOrderOfEqualSizes) {
    // The constructor sorts. Both nines move ahead of both fives, and within each pair the earlier
    // entry stays first.
    Finding f(FindingKind::largeFiles, {item("/a", 5), item("/b", 9), item("/c", 5), item("/d", 9)});
    std::vector<std::string> order;
    for (auto& e : f.items) order.push_back(e.path);
    EXPECT_EQ(order, (std::vector<std::string>{"/b", "/d", "/a", "/c"}));
}

TEST(Finding, SafeSizeCountsOwnRatingOrElseTheFindings) {
    struct Case { FindingKind kind; Rating findingRating; std::int64_t expected; };
    for (const Case& c : {Case{FindingKind::caches, Rating::safe, 10 + 1},
                          Case{FindingKind::caches, Rating::review, 1},
                          Case{FindingKind::trash, Rating::safe, 0}}) {
        // With a safe finding the unrated item inherits safe, so 10 + 1 = 11. Under review it
        // inherits review and just the 1 remains. The item rated keep is left out in both cases,
        // and trash gives 0 because it is not cleanable.
        Finding f(c.kind, {item("/none", 10), item("/safe", 1, Rating::safe), item("/keep", 100, Rating::keep)});
        f.rating = c.findingRating;
        EXPECT_EQ(f.safeSize(), c.expected) << rawValue(c.kind) << " " << rawValue(c.findingRating);
    }
}

TEST(Finding, SafeSizeSaturatesInsteadOfWrapping) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    // The first two sizes already exceed the 64-bit range, and signed overflow is undefined in
    // C++, so the sum has to be clamped before adding.
    Finding f(FindingKind::caches, {item("/a", most), item("/b", most - 5), item("/c", 7)});
    f.rating = Rating::safe;
    EXPECT_EQ(f.safeSize(), most);
    Finding low(FindingKind::caches, {item("/a", -most), item("/b", -most)});
    low.rating = Rating::safe;
    // The minimum is one below -most, so adding -most twice passes it and is clamped there.
    EXPECT_EQ(low.safeSize(), std::numeric_limits<std::int64_t>::min());
}

TEST(FindingKind, RawValuesRoundTripCaseSensitively) {
    for (FindingKind k : allFindingKinds) EXPECT_EQ(findingKindFromRaw(rawValue(k)), k);
    EXPECT_EQ(findingKindFromRaw("Caches"), std::nullopt);
    EXPECT_EQ(rawValue(allFindingKinds.back()), "blurry");
    EXPECT_FALSE(Finding(FindingKind::trash, {}).cleanable);
    EXPECT_TRUE(isPhotoKind(FindingKind::photoDuplicates));
    EXPECT_FALSE(isPhotoKind(FindingKind::duplicates));
}

TEST(SheetKind, Ids) {
    EXPECT_EQ(SheetKind::finding("caches").id(), "f-caches");
    CleanPlan p;
    // Parsed from lowercase but printed in uppercase, so the id does not depend on how the text
    // was written.
    p.id = *Uuid::parse("0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3d");
    EXPECT_EQ(SheetKind::plan(p).id(), "p-0A1B2C3D-4E5F-4A6B-8C7D-8E9F0A1B2C3D");
}

TEST(Uuid, RandomIsVersion4AndParsesBack) {
    Uuid u = Uuid::random();
    std::string t = u.text();
    ASSERT_EQ(t.size(), 36u);
    // Index 14 is the first digit of the third group (8 + 1 + 4 + 1 characters before it), where a
    // UUID holds its version.
    EXPECT_EQ(t[14], '4');
    EXPECT_EQ(Uuid::parse(t), u);
    EXPECT_NE(Uuid::random(), u);
    // In turn: empty, without hyphens, a last character that is not hexadecimal, and one digit too
    // many.
    for (const char* bad : {"", "0a1b2c3d4e5f4a6b8c7d8e9f0a1b2c3d", "0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3g",
                            "0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3d0"})
        EXPECT_EQ(Uuid::parse(bad), std::nullopt) << bad;
}
