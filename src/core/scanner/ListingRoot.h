#pragma once
// Where a fixed location really lies. A location reached through a symbolic
// link (a "~/.cache" or "~/Downloads" kept elsewhere) is followed to its
// target, at the location itself and on the way to it; links below it are
// never followed.
#include <optional>
#include <string>

namespace kelvo {

// The folder to list for the location `folder`: `folder` itself when no link
// leads to it; otherwise its resolved target, spelt from the home folder's own
// text when it lies inside home, provided that target passes the guard.
// Nothing for a target that is protected, or a location that cannot be
// resolved (missing). Entries are named below the returned folder, so the
// paths a scan reports, and a clean-up records, hold no link to restore through.
std::optional<std::string> listingRoot(const std::string& folder);

// One item at a fixed location, named the same way: its folder resolved as
// above, the item itself (which may be a link) not followed. Nothing when the
// folder is not to be read.
std::optional<std::string> itemAtLocation(const std::string& path);

} // namespace kelvo
