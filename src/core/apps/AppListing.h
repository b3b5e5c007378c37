#pragma once
// The list of installed applications and the plan that uninstalls one.
// Blocking file work; any thread.
#include "core/apps/AppInfo.h"
#include "core/model/CleanPlan.h"
#include "core/model/FileEntry.h"
#include "platform/desktop/AppCatalogue.h"

#include <string_view>
#include <vector>

namespace kelvo::AppListing {

// The id of an uninstall plan's section that holds the application itself.
inline constexpr std::string_view applicationSection = "app";

// The direct entries of the catalogue's folders whose names end with its
// ending (nothing below them is looked at), with their identifiers and no
// sizes, sorted by name as the user's language orders it without regard to
// case; equal names keep the order found (folder order, then listing order).
// An application is named as it names itself, else after its file without
// the ending. The application whose identifier is `ownId` (the running
// program) is left out. A folder that is a symbolic link is listed where it
// leads when that passes the guard; one that cannot be listed adds nothing.
std::vector<AppInfo> list(const platform::AppCatalogue& catalogue, std::string_view ownId);

// "Uninstall " + name: the application itself (rated Review, "The
// application", its size or 0) in the section "app", then, when there are
// any, the leftovers as they are in the section "left".
CleanPlan uninstallPlan(const AppInfo& app, const std::vector<FileEntry>& leftovers);

} // namespace kelvo::AppListing
