/*
 * Walks UTF-8 by lead byte, which sets a sequence's length and the range its second byte may have.
 */
#include "platform/stored/Utf8.h"

namespace kelvo::platform {
namespace {

bool inRange(unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

} // namespace

std::size_t utf8Length(std::string_view s, std::size_t i) {
    // Reads 0 past the end, which no continuation range admits, so a cut-off sequence fails. `i`
    // must be below s.size(), or that 0 would count as ASCII.
    auto at = [&](std::size_t k) -> unsigned char { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
    const unsigned char c = at(0);
    if (c < 0x80) return 1;
    if (inRange(c, 0xC2, 0xDF)) return inRange(at(1), 0x80, 0xBF) ? 2 : 0;
    if (inRange(c, 0xE0, 0xEF)) {
        // E2 82 AC gives 3, but E0 80 80 gives 0, as E0 needs at least A0 next.
        unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return inRange(at(1), lo, hi) && inRange(at(2), 0x80, 0xBF) ? 3 : 0;
    }
    if (inRange(c, 0xF0, 0xF4)) {
        unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return inRange(at(1), lo, hi) && inRange(at(2), 0x80, 0xBF) && inRange(at(3), 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

bool isValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

} // namespace kelvo::platform
