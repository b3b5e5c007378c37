/*
 * Computes the ring in steps: bytes become shares, shares become adjoining segments, segments
 * become gapped arcs, and arcs become QPainter angles. The functions keep no state; even the time
 * is passed in.
 */
#include "ui/painted/RingGeometry.h"

#include <algorithm>
#include <cmath>

namespace kelvo::ui {

CategoryFractions ringFractions(const std::map<KelvoCategory, std::int64_t>& cats, std::int64_t total) {
    const double d = total < 1 ? 1.0 : static_cast<double>(total);
    CategoryFractions out{};
    for (std::size_t i = 0; i < allCategories.size(); ++i) {
        auto it = cats.find(allCategories[i]);
        out[i] = it == cats.end() ? 0.0 : static_cast<double>(it->second) / d;
    }
    return out;
}

std::vector<RingSegment> ringSegments(const CategoryFractions& fractions) {
    std::vector<RingSegment> out;
    double cursor = 0;
    for (std::size_t i = 0; i < allCategories.size(); ++i) {
        const double f = fractions[i];
        if (!(f > 0)) continue;  // also skips NaN
        out.push_back({allCategories[i], cursor, cursor + f});
        // Skipped categories leave the cursor alone: shares 0.5, 0, 0.25 give 0..0.5 and
        // 0.5..0.75.
        cursor += f;
    }
    return out;
}

RingArc RingArc::forSegment(const RingSegment& s, double reveal, double lineWidth) {
    RingArc a;
    a.start = s.start * reveal + ringArcGap;
    // At reveal 1, 0..0.25 becomes 0.002..0.248, while 0.1..0.103 would end at 0.101, before its
    // start, and collapses to empty at 0.102.
    a.end = std::max(a.start, s.end * reveal - ringArcGap);
    a.lineWidth = lineWidth;
    return a;
}

std::optional<RingArc::Placement> RingArc::place(double x, double y, double width, double height) const {
    if (isEmpty() || end - start < ringMinimumSweep) return std::nullopt;
    Placement p;
    p.centerX = x + width / 2;
    p.centerY = y + height / 2;
    p.radius = std::min(width, height) / 2 - lineWidth / 2;
    // Screen angle (clockwise from 3 o'clock) = fraction * 360 - 90; QPainter
    // counts the other way round.
    p.startAngle = std::fmod(90.0 - start * 360.0, 360.0);
    // fmod keeps the sign: start 0.5 gives -90, raised to 270, which is 6 o'clock.
    if (p.startAngle < 0) p.startAngle += 360.0;
    p.sweepAngle = -(end - start) * 360.0;
    return p;
}

double scanArcAngle(double unixSeconds) {
    constexpr double referenceDate = 978'307'200.0;  // 2001-01-01T00:00:00Z in Unix seconds
    double a = std::fmod((unixSeconds - referenceDate) * 140.0, 360.0);
    // Reached for times before the reference date.
    if (a < 0) a += 360.0;
    return a;
}

} // namespace kelvo::ui
