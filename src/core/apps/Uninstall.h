#pragma once
// An uninstall moves all or nothing: the application goes to the Trash first,
// alone, and its leftovers follow only when it went. An application that
// stays (protected, gone, or refused by the system) keeps its settings and
// caches too, so nothing of it is half removed, no History record claims an
// uninstall, and the summary says why.
#include "core/model/CleanPlan.h"
#include "core/model/FileEntry.h"
#include "core/safety/CleanRecord.h"
#include "core/safety/Cleaner.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kelvo::Uninstall {

// Moves entries to the Trash as Cleaner::run does (the clean-up's own mover).
using Mover = std::function<CleanRecord(const std::vector<FileEntry>&, const std::string&, const Cleaner::Progress&,
                                        const Cleaner::Moved&)>;

// The path of an uninstall plan's application when it is among the ticked
// paths; nothing for any other plan, or when the application was unticked.
std::optional<std::string> application(const CleanPlan& plan, const std::set<std::string>& selected);

struct Outcome {
    CleanRecord record;  // one record of both moves, in moving order
    std::string notice;  // why nothing moved; "" when the application went
};

// The chosen entries moved by `mover`: the entries at `application` first,
// then, only when the application is in the Trash, the others. When it is
// not, the others are not moved and count as failed with it. Progress counts
// over all the chosen entries, and `moved` hears of every item that reached
// the Trash, in either move. Blocking, on the clean-up's thread.
Outcome moveApplicationFirst(const std::vector<FileEntry>& chosen, const std::string& application,
                             const std::string& title, const Cleaner::Progress& progress,
                             const Cleaner::Moved& moved, const Mover& mover);

} // namespace kelvo::Uninstall
