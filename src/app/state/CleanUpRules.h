#pragma once
// The pure steps of the clean-up road: the Smart Scan plan from the findings
// and the selection, the entries a confirmed plan moves, the findings left
// once files have gone to the Trash, and the restore summary's words.
#include "core/model/CleanPlan.h"
#include "core/model/Finding.h"

#include <set>
#include <string>
#include <vector>

namespace kelvo {

inline constexpr const char* smartScanPlanTitle = "Smart Scan clean-up";

// One section per cleanable finding with selected, unprotected items (the
// selection test first, then the guard), in the findings' order; a fresh id.
// A path in two findings is planned once, in the first one's section.
CleanPlan buildScanPlan(const std::vector<Finding>& findings, const std::set<std::string>& selection);

// Every entry of every section whose path is in `selected`, in plan order; a
// path listed in two sections is chosen once, where it is first listed, so
// the overlay counts what is moved.
std::vector<FileEntry> chosenEntries(const CleanPlan& plan, const std::set<std::string>& selected);

// The findings without the moved paths and without anything below a moved
// folder (its path followed by "/"); findings left without items disappear.
// Returns whether anything was removed.
bool removeMoved(std::vector<Finding>& findings, const std::set<std::string>& moved);

// "Restored 3 items." / "Restored 2; 1 couldn't be restored (...)."
std::string restoreMessage(int restored, int failed);

} // namespace kelvo
