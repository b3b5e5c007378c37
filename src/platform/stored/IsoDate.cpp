/*
 * Converts between clock time points and ISO 8601 text in UTC. Both formatters split the time
 * through one helper and differ only in punctuation. The parser moves a single index through the
 * text with two small readers, then checks the calendar date and the clock's range before it
 * builds a result. It accepts the punctuated form but not the compact one.
 */
#include "platform/stored/IsoDate.h"

#include <cstdio>

namespace kelvo::platform {
namespace {

using namespace std::chrono;

struct Fields {
    int year, month, day, hour, minute, second;
};

Fields fieldsOf(TimePoint t) {
    // Rounds down rather than towards zero, which matters before 1970: one second before the epoch
    // gives day -1 and 86399 seconds, hence 1969-12-31 23:59:59.
    const auto secs = floor<seconds>(t);
    const auto day = floor<days>(secs);
    const year_month_day ymd{day};
    const hh_mm_ss hms{secs - day};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(hms.hours().count()),
            static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count())};
}

// Reads exactly `n` decimal digits at s[i].
bool digits(std::string_view s, std::size_t& i, int n, int& out) {
    if (i + static_cast<std::size_t>(n) > s.size()) return false;
    out = 0;
    for (int k = 0; k < n; ++k) {
        char c = s[i++];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

// Leaves `i` in place on a mismatch, whereas digits() may already have advanced it when it fails.
bool expect(std::string_view s, std::size_t& i, char c) {
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}

} // namespace

std::string formatIsoDate(TimePoint t) {
    const Fields f = fieldsOf(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return buf;
}

std::string formatIsoDateCompact(TimePoint t) {
    const Fields f = fieldsOf(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", f.year, f.month, f.day, f.hour, f.minute, f.second);
    return buf;
}

std::optional<TimePoint> parseIsoDate(std::string_view s) {
    std::size_t i = 0;
    Fields f{};
    // The order of the operands is the order of the text, and the first mismatch stops the chain.
    if (!(digits(s, i, 4, f.year) && expect(s, i, '-') && digits(s, i, 2, f.month) && expect(s, i, '-') &&
          digits(s, i, 2, f.day) && expect(s, i, 'T') && digits(s, i, 2, f.hour) && expect(s, i, ':') &&
          digits(s, i, 2, f.minute) && expect(s, i, ':') && digits(s, i, 2, f.second)))
        return std::nullopt;
    if (i < s.size() && s[i] == '.') {  // a fraction: at least one digit, dropped
        ++i;
        std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == from) return std::nullopt;
    }
    int offsetMinutes = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        const int sign = s[i++] == '-' ? -1 : 1;
        int oh = 0, om = 0;
        if (!(digits(s, i, 2, oh) && expect(s, i, ':') && digits(s, i, 2, om)) || oh > 23 || om > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: "-01:30" gives -90. The offset is subtracted
        // below, so 12:00+02:00 becomes 10:00 UTC.
        offsetMinutes = sign * (oh * 60 + om);
    } else if (!expect(s, i, 'Z')) {
        // A time without "Z" or an offset is refused, not taken as local time.
        return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    const year_month_day ymd{year{f.year}, month{static_cast<unsigned>(f.month)}, day{static_cast<unsigned>(f.day)}};
    // ok() rejects dates such as 30 February. A leap second written as :60 is refused too.
    if (!ymd.ok() || f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    // All in seconds (64 bits hold any 4-digit year), then checked against the clock's range.
    const long long secs = static_cast<long long>(sys_days{ymd}.time_since_epoch().count()) * 86400LL +
                           f.hour * 3600LL + f.minute * 60LL + f.second - offsetMinutes * 60LL;
    // Casting the limits drops their fractions, so one second is kept clear at both ends. The test
    // must precede the final cast, which could overflow in a finer clock unit.
    const long long lo = duration_cast<seconds>(TimePoint::min().time_since_epoch()).count() + 1;
    const long long hi = duration_cast<seconds>(TimePoint::max().time_since_epoch()).count() - 1;
    if (secs < lo || secs > hi) return std::nullopt;
    return TimePoint{duration_cast<TimePoint::duration>(seconds{secs})};
}

} // namespace kelvo::platform
