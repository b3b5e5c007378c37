#pragma once
// Where the system's settings grant Full Disk Access, by profile. The mac
// profile opens the privacy list of its settings through their URL scheme;
// Linux desktops ask for no such permission and have no such page.
#include "platform/places/Profile.h"

#include <string_view>

namespace kelvo::platform {

// The URL that opens the Full Disk Access list; "" where there is none.
inline std::string_view fullDiskAccessSettingsUrl(ProfileKind kind) {
    return kind == ProfileKind::mac ? "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles" : "";
}

} // namespace kelvo::platform
