#pragma once
// A category's growth rate as the Predict screen writes it per week.
#include <string>

namespace kelvo {

// "+" for a rate of at least 0, else the minus sign U+2212; then seven times
// the absolute rate in bytes per day, truncated toward zero to whole bytes,
// as a byte count; then " / week". A rate that is not finite, or whose week
// lies beyond the signed 64-bit byte range, reads "—" (U+2014): only a
// hand-edited snapshot file can give one.
std::string weeklyGrowthText(double bytesPerDay);

} // namespace kelvo
