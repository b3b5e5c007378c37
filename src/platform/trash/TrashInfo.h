#pragma once
// The freedesktop ".trashinfo" file: what one item in a Trash remembers of
// where it came from. Pure text functions; any thread.
//
// Format (freedesktop.org Trash, version 1.0), as written here:
//   [Trash Info]\n
//   Path=<original path, percent-encoded as a URL path>\n
//   DeletionDate=YYYY-MM-DDThh:mm:ss\n        (local time, no zone)
// Path is absolute for the home Trash and relative to $topdir for a Trash on
// another file system. Names are bytes: every byte other than A-Z a-z 0-9
// "-" "." "_" "~" and "/" is written as %XX (upper-case hex), so names that are
// not UTF-8 survive.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo::platform {

struct TrashInfo {
    std::string path;          // decoded bytes, absolute or relative as stored
    std::string deletionDate;  // as stored; "" when the key is absent
};

std::string percentEncodePath(std::string_view path);
// Lenient: a "%" not followed by two hex digits stays as it is.
std::string percentDecode(std::string_view text);

// "YYYY-MM-DDThh:mm:ss" of a moment in the local time zone.
std::string deletionDate(std::time_t when);

// The moment a "YYYY-MM-DDThh:mm:ss" in the local time zone stands for;
// nothing when it is not of that form.
std::optional<std::time_t> parseDeletionDate(std::string_view date);

std::string formatTrashInfo(std::string_view originalPath, std::string_view date);

// Reads what another implementation may have written: the "[Trash Info]" group
// must come first (blank lines and "#" comments aside); keys of other groups
// are ignored; a trailing "\r" is tolerated. Nothing without a non-empty Path.
std::optional<TrashInfo> parseTrashInfo(std::string_view text);

} // namespace kelvo::platform
