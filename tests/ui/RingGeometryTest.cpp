// The storage ring's numbers: shares of a turn per category, drawn arcs with
// reveal and gaps, their placement in QPainter's angles, and the scanning
// highlight's wall-clock rotation.
#include "ui/painted/RingGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using namespace kelvo::ui;
using C = KelvoCategory;

namespace {

constexpr double eps = 1e-12;

void expectSegments(const std::vector<RingSegment>& got, const std::vector<RingSegment>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].category, want[i].category);
        EXPECT_NEAR(got[i].start, want[i].start, eps);
        EXPECT_NEAR(got[i].end, want[i].end, eps);
    }
}

// Shortest distance between two angles in degrees (359.9999 is near 0).
double angularDistance(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

} // namespace

TEST(RingSegments, FollowRingOrderAndSkipEmptyOrMissingCategories) {
    // Map order is not ring order on purpose: system before apps; photos is
    // missing, media is 0, documents negative.
    const std::map<C, std::int64_t> cats{{C::system, 100}, {C::caches, 50},   {C::apps, 200},
                                         {C::media, 0},    {C::documents, -5}, {C::developer, 150}};
    expectSegments(ringSegments(ringFractions(cats, 1000)), {
                                                                {C::apps, 0.0, 0.2},
                                                                {C::developer, 0.2, 0.35},
                                                                {C::system, 0.35, 0.45},
                                                                {C::caches, 0.45, 0.5},
                                                            });
}

TEST(RingSegments, CategoriesFillingTheDiskEndExactlyAtAFullTurn) {
    const std::map<C, std::int64_t> cats{{C::apps, 250}, {C::photos, 250}, {C::system, 500}};
    auto s = ringSegments(ringFractions(cats, 1000));
    ASSERT_EQ(s.size(), 3u);
    EXPECT_DOUBLE_EQ(s.back().end, 1.0);
    // The last drawn arc stops one gap before 12 o'clock.
    EXPECT_DOUBLE_EQ(RingArc::forSegment(s.back(), 1.0, 10).end, 1.0 - ringArcGap);
}

TEST(RingSegments, TotalZeroDividesByOneAndRunsPastAFullTurn) {
    const std::map<C, std::int64_t> cats{{C::apps, 3}, {C::system, 2}};
    expectSegments(ringSegments(ringFractions(cats, 0)), {{C::apps, 0, 3}, {C::system, 3, 5}});
    // A negative total divides as 1 too.
    EXPECT_DOUBLE_EQ(ringFractions(cats, -40)[0], 3.0);
}

TEST(RingSegments, NothingMeasuredGivesNoSegments) {
    EXPECT_TRUE(ringSegments(ringFractions({}, 1000)).empty());
    EXPECT_TRUE(ringSegments(ringFractions({{C::apps, 0}, {C::caches, 0}}, 0)).empty());
    CategoryFractions f{};
    f[2] = std::nan("");
    EXPECT_TRUE(ringSegments(f).empty());
}

TEST(RingArc, RevealScalesBothEndsAndGapsNeverInvertTheArc) {
    struct Case {
        RingSegment segment;
        double reveal, start, end;
        bool empty;
    };
    const Case cases[] = {
        // Full reveal: a gap at each end.
        {{C::apps, 0.2, 0.5}, 1.0, 0.202, 0.498, false},
        // Half revealed: both ends halved, then the gaps.
        {{C::apps, 0.2, 0.5}, 0.5, 0.102, 0.248, false},
        // Not yet revealed: every arc is the same empty point.
        {{C::apps, 0.2, 0.5}, 0.0, 0.002, 0.002, true},
        // Exactly two gaps long: nothing left to draw.
        {{C::photos, 0.1, 0.104}, 1.0, 0.102, 0.102, true},
        // Shorter than the gaps: the end is held at the start.
        {{C::photos, 0.1, 0.101}, 1.0, 0.102, 0.102, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reveal);
        RingArc a = RingArc::forSegment(c.segment, c.reveal, 36.8);
        EXPECT_NEAR(a.start, c.start, eps);
        EXPECT_NEAR(a.end, c.end, eps);
        EXPECT_EQ(a.isEmpty(), c.empty);
        EXPECT_EQ(a.place(0, 0, 320, 320).has_value(), !c.empty);
    }
}

TEST(RingArc, PlacementKeepsTheStrokeInsideAndRunsClockwiseFromTwelve) {
    RingArc quarter{0.0, 0.25, 36.8};
    auto p = quarter.place(10, 20, 320, 300);  // not square: the smaller side rules
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->centerX, 170);
    EXPECT_DOUBLE_EQ(p->centerY, 170);
    EXPECT_DOUBLE_EQ(p->radius, 150 - 18.4);
    EXPECT_DOUBLE_EQ(p->startAngle, 90);   // 12 o'clock in QPainter's angles
    EXPECT_DOUBLE_EQ(p->sweepAngle, -90);  // clockwise to 3 o'clock

    RingArc lastQuarter{0.75, 1.0, 10};
    auto q = lastQuarter.place(0, 0, 100, 100);
    ASSERT_TRUE(q);
    EXPECT_DOUBLE_EQ(q->startAngle, 180);  // 9 o'clock
    EXPECT_DOUBLE_EQ(q->sweepAngle, -90);
}

TEST(RingArc, ThicknessFollowsTheRingSize) {
    EXPECT_NEAR(ringThickness(320), 36.8, 1e-9);
    EXPECT_NEAR(ringThickness(280), 32.2, 1e-9);
    EXPECT_NEAR(ringThickness(150), 17.25, 1e-9);
}

TEST(ScanArc, TurnsAt140DegreesPerSecondFromThe2001ReferenceDate) {
    constexpr double ref = 978'307'200.0;
    struct Case {
        double unixSeconds, angle;
    };
    const Case cases[] = {
        {ref, 0},
        {ref + 1, 140},
        {ref + 2, 280},
        {ref + 3, 60},          // wraps past a full turn
        {ref + 18.0 / 7.0, 0},  // one turn every 2.571... s
        {ref - 1, 220},         // before the reference date: still 0..360
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unixSeconds - ref);
        const double a = scanArcAngle(c.unixSeconds);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 360);
        EXPECT_NEAR(angularDistance(a, c.angle), 0, 1e-4);  // seconds near 1e9 keep ~1e-7 s
    }
}

// Early in the grow-in an arc is a sliver of a degree: below 0.1 degree it is
// not drawn at all (QPainter would stroke it as a dot), from there on it is.
TEST(RingGeometry, ArcsShorterThanATenthOfADegreeAreNotPlaced) {
    struct Case { double sweepDegrees; bool placed; };
    for (const Case& c : {Case{0.001, false}, Case{0.01, false}, Case{0.05, false}, Case{0.099, false},
                          Case{0.101, true}, Case{0.5, true}, Case{90, true}}) {
        RingArc a{0.25, 0.25 + c.sweepDegrees / 360, 36.8};
        EXPECT_EQ(a.place(0, 0, 320, 320).has_value(), c.placed) << c.sweepDegrees;
    }
}
