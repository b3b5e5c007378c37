#pragma once
// The growth predictor: a pure calculation over snapshots (no state, no files),
// callable from any thread.
#include "core/intelligence/Prediction.h"
#include "core/model/Snapshot.h"

#include <string>
#include <utility>
#include <vector>

namespace kelvo::Predictor {

// A point of a fit: (days since the earliest snapshot, bytes).
using Point = std::pair<double, double>;

// Snapshots in any order, possibly none.
Prediction predict(const std::vector<Snapshot>& snapshots);
// Least-squares slope of bytes on days, in bytes per day; 0 with fewer than two
// points or when every point lies on the same day.
double slope(const std::vector<Point>& points);
// A number of days as words: "less than a day", "about 3 days", "about 5 weeks",
// "about 7 months", "more than 2 years".
std::string duration(double days);

} // namespace kelvo::Predictor
