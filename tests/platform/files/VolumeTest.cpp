/*
 * Checks the volume size arithmetic on plain numbers, then the same figures read from real paths.
 * Expected values for real paths come from a direct statvfs call or from volumeSpace itself.
 * StorageBreakdown::volume takes no path, so each check of it first sets up a fixture home.
 */
#include "core/model/StorageBreakdown.h"
#include "platform/places/Home.h"
#include "platform/files/Volume.h"
#include "support/FixtureHome.h"

#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

using namespace kelvo;
using namespace kelvo::platform;
using kelvo::testing::FixtureHome;

TEST(Volume, BytesAreFragmentsTimesTheirSize) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    struct Case { std::uint64_t blocks, avail, frsize; VolumeSpace expected; };
    for (const Case& c : {
             Case{1000, 250, 4096, {4'096'000, 1'024'000}},
             Case{0, 0, 4096, {0, 0}},
             // A product past 64 signed bits is held at the largest value, not wrapped.
             Case{std::uint64_t{1} << 62, 3, 4096, {kMax, 12288}},
             Case{std::numeric_limits<std::uint64_t>::max(), 1, 2, {kMax, 2}},
         }) {
        // Total and free are capped separately: 2^62 blocks of 4096 bytes make 2^74 and give kMax,
        // while 3 available still give exactly 12288.
        EXPECT_EQ(volumeSpaceOf(c.blocks, c.avail, c.frsize), c.expected) << c.blocks;
    }
}

TEST(Volume, ReadsTheVolumeOfAPath) {
    FixtureHome fx;
    auto space = volumeSpace(fx.home());
    ASSERT_TRUE(space);
    struct statvfs sv {};
    ASSERT_EQ(::statvfs(fx.home().c_str(), &sv), 0);
    EXPECT_EQ(space->total, static_cast<std::int64_t>(sv.f_blocks * sv.f_frsize));
    EXPECT_GT(space->total, 0);
    // Free space can change between two reads as other processes write, so it is only bounded, not
    // compared exactly.
    EXPECT_LE(space->free, space->total);
    EXPECT_FALSE(volumeSpace(fx.path("missing")));
    EXPECT_FALSE(volumeSpace(""));
}

TEST(StorageBreakdown, VolumeIsThatOfTheProfilesVolumePath) {
    {
        FixtureHome fx;
        auto [total, free] = StorageBreakdown::volume();
        auto space = volumeSpace(fx.home());
        ASSERT_TRUE(space);
        EXPECT_EQ(total, space->total);
        EXPECT_GT(total, 0);
        EXPECT_LE(free, total);

        // The home folder vanishes after it was read: the volume cannot be read.
        std::filesystem::remove_all(fx.home());
        // Failure shows here as a pair of zeros, where volumeSpace returns an empty result.
        EXPECT_EQ(StorageBreakdown::volume(), std::make_pair(std::int64_t{0}, std::int64_t{0}));
    }
    {
        // With the mac profile the expected total is that of "/", not of the fixture's home.
        FixtureHome fx(ProfileKind::mac);
        auto space = volumeSpace("/");
        ASSERT_TRUE(space);
        EXPECT_EQ(StorageBreakdown::volume().first, space->total);
    }
}
