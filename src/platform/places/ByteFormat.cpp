/*
 * Turns a byte count into text by picking the largest unit that fits, then working in whole steps
 * of that unit's smallest shown decimal, so no floating-point error reaches the rounding.
 */
#include "platform/places/ByteFormat.h"

namespace kelvo::platform {
namespace {

struct Unit {
    const char* name;
    std::int64_t size;
    int decimals;
};

constexpr Unit units[] = {
    {"KB", 1'000, 0},
    {"MB", 1'000'000, 1},
    {"GB", 1'000'000'000, 2},
    {"TB", 1'000'000'000'000, 2},
    {"PB", 1'000'000'000'000'000, 2},
};

std::int64_t pow10(int d) {
    std::int64_t p = 1;
    while (d-- > 0) p *= 10;
    return p;
}

} // namespace

std::string formatBytes(std::int64_t bytes) {
    if (bytes <= 0) return "Zero KB";
    if (bytes == 1) return "1 byte";
    if (bytes < 1000) return std::to_string(bytes) + " bytes";

    std::size_t u = 0;
    while (u + 1 < std::size(units) && bytes >= units[u + 1].size) ++u;
    // All in integers: `q` counts steps of 10^-decimals of the unit.
    for (;; ++u) {
        const Unit& unit = units[u];
        const std::int64_t one = pow10(unit.decimals);
        const std::int64_t step = unit.size / one;
        std::int64_t q = bytes / step;
        // Compares twice the remainder with the step to round half up without fractions: 12,500
        // leaves 500 of 1000 and gives 13 KB.
        if (2 * (bytes % step) >= step) ++q;
        if (q >= 1000 * one && u + 1 < std::size(units)) continue;  // rounded up into the next unit

        std::string text = std::to_string(q / one);
        std::string frac;
        if (unit.decimals > 0) {
            frac = std::to_string(q % one);
            // Restores the leading zeros the number lost: 1,050,000,000 gives q = 105, so "5"
            // becomes "05" and the text "1.05 GB".
            frac.insert(0, static_cast<std::size_t>(unit.decimals) - frac.size(), '0');
        }
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
        if (!frac.empty()) text += "." + frac;
        return text + " " + unit.name;
    }
}

} // namespace kelvo::platform
