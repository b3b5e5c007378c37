#pragma once
// The platform profile: where things lie on one platform, as data. The engine
// reads it and never hard-codes a folder. `mac` lays the folders out exactly as
// designed (fixture homes use it to prove each rule); `linux` is the default.
//
// Later features add rows here; every row is computed from the home folder and
// the XDG variables at the time of the call.
#include <string>
#include <vector>

namespace kelvo::platform {

enum class ProfileKind { mac, linux };

struct Profile {
    ProfileKind kind;

    // Kelvo's own storage folder ("history.json", "scans.json").
    std::string storageDir() const;
    // Kelvo's own settings folder (the store of the "onboarded" flag), on
    // every profile under $XDG_CONFIG_HOME, where the settings are kept.
    std::string settingsDir() const;
    // The home Trash: on mac the folder items go into; on linux the freedesktop
    // Trash folder holding files/ and info/.
    std::string homeTrash() const;
    // Where the user's trashed items lie, as the Trash finding and "Open Trash" see them.
    std::string homeTrashFiles() const;
    // A path on the volume the storage breakdown reports.
    std::string volumePath() const;
    // The user's download folder.
    std::string downloadsDir() const;

    // Guard data. Folders protected as themselves only (absolute paths).
    std::vector<std::string> protectedFolders() const;
    // Folders protected as themselves and everything inside (absolute paths).
    std::vector<std::string> protectedTrees() const;
    // Areas outside home where removable data may lie ("/Applications/", ...),
    // each ending with "/". Home + "/" is always allowed.
    std::vector<std::string> allowedAreas() const;
    // Applications allowed outside those areas: the direct entries of
    // `folder` whose names end with `ending` (AppImages in "/opt" on linux),
    // and nothing else in that folder.
    struct AppFiles {
        std::string folder;  // absolute, no trailing "/"
        std::string ending;
    };
    std::vector<AppFiles> allowedAppFiles() const;
};

// The profile in force; linux unless a caller selects another.
const Profile& currentProfile();
// Selects the profile for the rest of the process (tests and fixture runs).
void selectProfile(ProfileKind kind);

} // namespace kelvo::platform
