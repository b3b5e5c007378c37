#pragma once
// The storage ring's geometry as pure numbers: which share of a turn each
// category takes, where each drawn arc starts and ends once the reveal and the
// gaps are applied, how an arc maps onto a rectangle, and where the scanning
// highlight stands at a given wall-clock time. The painted items only draw
// what these return.
#include "core/model/KelvoCategory.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kelvo::ui {

// Fractions of a full turn: 0 is 12 o'clock, growing clockwise.
struct RingSegment {
    KelvoCategory category;
    double start;
    double end;
    bool operator==(const RingSegment&) const = default;
};

// Per category, in ring order (apps ... caches).
using CategoryFractions = std::array<double, 7>;

// Each category's bytes divided by the total (a total below 1 divides as 1);
// a missing category counts 0. Not clamped: the shares may add up past 1.
CategoryFractions ringFractions(const std::map<KelvoCategory, std::int64_t>& cats, std::int64_t total);

// The categories with a share above 0, in ring order, each starting where the
// previous one ended.
std::vector<RingSegment> ringSegments(const CategoryFractions& fractions);

// Gap each arc gives up at both ends, as a fraction of a turn (0.72 degrees).
inline constexpr double ringArcGap = 0.002;

// The shortest arc drawn, as a fraction of a turn (0.1 degree): QPainter
// strokes an arc of a few hundredths of a degree as a blob as wide as the
// ring, a dot at 12 o'clock when the ring starts to grow in.
inline constexpr double ringMinimumSweep = 1.0 / 3600;

// `RingArc`: an arc between two fractions of a turn, stroked with `lineWidth`.
struct RingArc {
    double start = 0;
    double end = 0;
    double lineWidth = 0;

    // The drawn arc of one segment while the ring reveals: both ends scaled by
    // `reveal`, then pulled in by the gap; the end never falls before the start.
    static RingArc forSegment(const RingSegment& s, double reveal, double lineWidth);

    bool isEmpty() const { return !(start < end); }

    // Where the arc lies in a rectangle: its centre, its radius (half the
    // smaller side minus half the stroke, so the stroke stays inside) and its
    // angles in QPainter's convention (degrees, 0 at 3 o'clock, positive
    // counter-clockwise, start in 0..360): fraction 0 maps to 90, and a
    // positive fraction of a turn becomes a negative (clockwise) sweep.
    // Nothing when empty or shorter than ringMinimumSweep.
    struct Placement {
        double centerX, centerY, radius;
        double startAngle;  // QPainter degrees
        double sweepAngle;  // QPainter degrees, negative = clockwise
    };
    std::optional<Placement> place(double x, double y, double width, double height) const;
};

// The ring's thickness for its edge length.
inline double ringThickness(double size) { return 0.115 * size; }

// Rotation of the scanning highlight, in degrees clockwise, for a wall-clock
// time in seconds since 1970: 140 degrees per second counted from 1 January
// 2001 00:00 UTC, so every ring shows the same position at the same moment.
double scanArcAngle(double unixSeconds);

} // namespace kelvo::ui
