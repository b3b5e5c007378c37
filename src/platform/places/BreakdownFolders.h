#pragma once
// The folders the storage breakdown measures, per category, on each profile.
// Six groups in ring order (apps, photos, media, documents, developer, caches);
// `system` has no folders: it takes the used space the groups leave over.
//
// Rows are computed from the home folder and the XDG variables at the time of
// the call. With an unusable home, only the rows outside home remain.
#include "platform/places/Profile.h"

#include <string>
#include <vector>

namespace kelvo::platform {

struct BreakdownGroup {
    std::string category;              // a storage category's raw value ("apps", ...)
    std::vector<std::string> folders;  // absolute paths, measured one after another
};

std::vector<BreakdownGroup> breakdownFolders(ProfileKind kind);

// Leaves out the folders that lie on another file system than `volumePath`
// (say /opt on the root partition when home has its own): their bytes are not
// part of that volume's used space. Missing folders stay (they measure 0);
// when the volume itself cannot be read nothing is left out. Blocks on the
// file system: call it off the main thread.
void keepOnVolume(std::vector<BreakdownGroup>& groups, const std::string& volumePath);

} // namespace kelvo::platform
