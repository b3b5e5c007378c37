#pragma once
// The leftover finder: what an installed application leaves behind outside
// its bundle or image (settings, support data, caches, containers, saved
// state, logs, launch agents, ...), found by its identifier in the profile's
// leftover places. Stateless and read-only; it lists folders, reads small
// agent files and measures what it finds, so callers run it off the main
// thread. Any thread, many at once.
#include "core/model/FileEntry.h"

#include <string>
#include <vector>

namespace kelvo::Leftovers {

// Every matching entry of the places of the profile in force, each rated
// Review with its place's label as note, largest first (equal sizes in the
// order found: place order, then listing order). Empty, with no folder read,
// for an identifier of fewer than four characters. Protected paths are left
// out, and so are the leftover places themselves and the folders holding one,
// the Trash and Kelvo's own settings and storage folders, whatever their
// names. A place that is a symbolic link is searched where it leads when that
// passes the guard, and its entries are named there; a place that cannot be
// listed is passed over, and one met twice is searched once. On linux a plain
// identifier (fewer than two dots) matches only by itself, by itself and
// ".", and by the application's whole name.
std::vector<FileEntry> find(const std::string& bundleID, const std::string& name);

} // namespace kelvo::Leftovers
