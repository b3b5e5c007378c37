#pragma once
// The two stored files, "history.json" (CleanRecords, newest first) and
// "scans.json" (Snapshots, oldest first), in Kelvo's storage folder. The exact
// bytes are written up in Persist.cpp.
#include "core/model/Snapshot.h"
#include "core/safety/CleanRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::Persist {

inline constexpr const char* historyFile = "history.json";
inline constexpr const char* scansFile = "scans.json";

// The storage folder of the profile, created (with parents) on each call; the
// path is returned even when creating it failed; "" when there is no usable
// home, and then nothing is saved and every list loads empty.
std::string dir();

// Whole-file atomic saves; a failure leaves the previous file as it was and is
// not reported.
void save(const std::vector<CleanRecord>& records, const std::string& name = historyFile);
void save(const std::vector<Snapshot>& snapshots, const std::string& name = scansFile);

// A missing, unreadable or undecodable file reads as an empty list. A file that
// exists but cannot be read or decoded is renamed aside first (for example
// "history.json.unreadable-20261218T120000Z"), so the next save loses nothing.
std::vector<CleanRecord> loadHistory(const std::string& name = historyFile);
std::vector<Snapshot> loadSnapshots(const std::string& name = scansFile);

// The JSON forms themselves (compact, ISO-8601 UTC whole seconds, upper-case UUIDs).
std::string encode(const std::vector<CleanRecord>& records);
std::string encode(const std::vector<Snapshot>& snapshots);
// Nothing when any record fails to decode.
std::optional<std::vector<CleanRecord>> decodeHistory(std::string_view json);
std::optional<std::vector<Snapshot>> decodeSnapshots(std::string_view json);

} // namespace kelvo::Persist
