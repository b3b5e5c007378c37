/*
 * Chooses the profile's fixed folder names and hangs the library one on the cached home folder.
 */
#include "platform/places/DiskMapPlaces.h"

#include "platform/places/Home.h"

namespace kelvo::platform {

DiskMapPlaces diskMapPlaces(ProfileKind kind) {
    const std::string& home = homeFolder();
    struct Row {
        const char* applications;
        const char* library;  // below home
    };
    const Row row = kind == ProfileKind::mac ? Row{"/Applications", "/Library"} : Row{"/usr", "/.local/share"};
    // Tested before joining: an empty home would turn the mac library into "/Library".
    if (home.empty()) return {"/", row.applications, "/"};
    return {home, row.applications, home + row.library};
}

} // namespace kelvo::platform
