#pragma once
// The two stored files, "history.json" (CleanRecords, newest first) and
// "scans.json" (Snapshots, oldest first), in Kelvo's storage folder. The exact
// bytes are written up in Persist.cpp.
#include "core/model/Snapshot.h"
#include "core/safety/CleanRecord.h"

#include <cstddef>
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

// A stored file larger than this is not read, but set aside. Records of a
// clean-up of 2,000 files weigh about 0.5 MB; no real History comes near.
inline constexpr std::size_t maxStoredBytes = std::size_t{64} << 20;

// Whole-file atomic saves; false when nothing was written (the previous file
// is then as it was). The user is not told.
bool save(const std::vector<CleanRecord>& records, const std::string& name = historyFile);
bool save(const std::vector<Snapshot>& snapshots, const std::string& name = scansFile);

// A missing, unreadable or undecodable file reads as an empty list. A file that
// exists but is not a regular file, is over maxStoredBytes, or cannot be read
// or decoded is renamed aside first (for example
// "history.json.unreadable-20261218T120000Z"), so the next save loses nothing.
// The temporary files of a save cut short are removed first. Blocking; not
// while a save of the same file runs.
std::vector<CleanRecord> loadHistory(const std::string& name = historyFile);
std::vector<Snapshot> loadSnapshots(const std::string& name = scansFile);

// The JSON forms themselves (compact, ISO-8601 UTC whole seconds, upper-case UUIDs).
std::string encode(const std::vector<CleanRecord>& records);
std::string encode(const std::vector<Snapshot>& snapshots);
// Nothing when any record fails to decode.
std::optional<std::vector<CleanRecord>> decodeHistory(std::string_view json);
std::optional<std::vector<Snapshot>> decodeSnapshots(std::string_view json);

} // namespace kelvo::Persist
