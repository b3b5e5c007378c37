#pragma once
// The fixed places the Disk Map's "Open Folder" menu starts from, on each
// profile: the home folder, the applications folder and the user's library.
// Computed from the home folder at the time of the call.
#include "platform/places/Profile.h"

#include <string>

namespace kelvo::platform {

struct DiskMapPlaces {
    std::string home;          // the user's home folder
    std::string applications;  // mac "/Applications"; linux "/usr"
    std::string library;       // mac "~/Library"; linux "~/.local/share"
};

// With an unusable home, "home" and "library" stand for the root folder.
DiskMapPlaces diskMapPlaces(ProfileKind kind);

} // namespace kelvo::platform
