#pragma once
// Dates as the stored files write them: ISO 8601 internet date-time in UTC,
// whole seconds, "YYYY-MM-DDTHH:MM:SSZ".
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo::platform {

using TimePoint = std::chrono::system_clock::time_point;

// "2026-12-18T12:00:00Z"; a fraction of a second is dropped (towards the past).
std::string formatIsoDate(TimePoint t);
// The compact form for file names: "20261218T120000Z".
std::string formatIsoDateCompact(TimePoint t);

// Reads the form above; leniently also a fraction of a second (dropped) and a
// numeric offset "+HH:MM" / "-HH:MM" in place of "Z" (converted to UTC).
// Nothing for any other text, an impossible date or time (no leap second),
// or a moment the clock type cannot hold.
std::optional<TimePoint> parseIsoDate(std::string_view text);

} // namespace kelvo::platform
