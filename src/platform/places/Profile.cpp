/*
 * Answers where data, settings, Trash and downloads lie and which folders are protected or
 * allowed, for one of two constant profiles. selectProfile swaps an atomic pointer between them
 * and currentProfile reads it; the Linux one is in force until then. Paths are built on each call
 * from the cached home folder and the XDG folders, so they follow a reload of the home.
 */
#include "platform/places/Profile.h"

#include "platform/places/Home.h"

#include <atomic>

namespace kelvo::platform {
namespace {

const Profile macProfile{ProfileKind::mac};
const Profile linuxProfile{ProfileKind::linux};
std::atomic<const Profile*> current{&linuxProfile};

// Keeps an unusable home from yielding a path at the root, such as "/Downloads".
std::string underHome(const char* rest) {
    const std::string& home = homeFolder();
    return home.empty() ? std::string() : home + rest;
}

} // namespace

// The reference stays valid after a later switch, since both profiles are static objects.
const Profile& currentProfile() { return *current.load(std::memory_order_acquire); }

void selectProfile(ProfileKind kind) {
    current.store(kind == ProfileKind::mac ? &macProfile : &linuxProfile, std::memory_order_release);
}

std::string Profile::storageDir() const {
    if (kind == ProfileKind::mac) return underHome("/Library/Application Support/Kelvo");
    std::string data = xdgDataHome();
    return data.empty() ? std::string() : data + "/Kelvo";
}

// Does not look at `kind`: both profiles use the XDG config folder.
std::string Profile::settingsDir() const {
    std::string config = xdgConfigHome();
    return config.empty() ? std::string() : config + "/Kelvo";
}

std::string Profile::homeTrash() const {
    if (kind == ProfileKind::mac) return underHome("/.Trash");
    std::string data = xdgDataHome();
    return data.empty() ? std::string() : data + "/Trash";
}

std::string Profile::homeTrashFiles() const {
    // On mac the Trash folder itself is the answer; on Linux it is the "files" subfolder.
    if (kind == ProfileKind::mac) return homeTrash();
    std::string t = homeTrash();
    return t.empty() ? std::string() : t + "/files";
}

std::string Profile::volumePath() const {
    if (kind == ProfileKind::mac) return "/";
    const std::string& home = homeFolder();
    return home.empty() ? std::string("/") : home;
}

std::string Profile::downloadsDir() const {
    const std::string fallback = underHome("/Downloads");
    if (kind == ProfileKind::mac) return fallback;
    // The XDG folder only when it lies strictly inside home.
    const std::string& home = homeFolder();
    // The added slash rejects home itself and its siblings: with home "/home/ann",
    // "/home/annex/in" falls back to "/home/ann/Downloads".
    if (auto d = xdgUserDir("DOWNLOAD"); d && !home.empty() && d->rfind(home + "/", 0) == 0) return *d;
    return fallback;
}

std::vector<std::string> Profile::protectedFolders() const {
    const std::string& home = homeFolder();
    if (home.empty()) return {};
    std::vector<std::string> out;
    for (const char* name : {"/Library", "/Documents", "/Desktop", "/Pictures", "/Downloads", "/Movies", "/Music"})
        out.push_back(home + name);
    if (kind == ProfileKind::linux) {
        out.push_back(home + "/Videos");
        // Configured folders are added beside the fixed names, not instead of them, so a path can
        // appear twice and may lie outside home.
        for (const char* key : {"DESKTOP", "DOCUMENTS", "DOWNLOAD", "MUSIC", "PICTURES", "VIDEOS"})
            if (auto d = xdgUserDir(key)) out.push_back(*d);
    }
    return out;
}

std::vector<std::string> Profile::protectedTrees() const {
    if (kind == ProfileKind::mac) return {};
    const std::string& home = homeFolder();
    if (home.empty()) return {};
    std::vector<std::string> out;
    for (const char* name : {"/.ssh", "/.gnupg", "/.local/share/keyrings", "/.password-store", "/.thunderbird"})
        out.push_back(home + name);
    return out;
}

std::vector<std::string> Profile::allowedAreas() const {
    if (kind == ProfileKind::mac) return {"/Applications/", "/Library/"};
    return {};
}

std::vector<Profile::AppFiles> Profile::allowedAppFiles() const {
    if (kind == ProfileKind::mac) return {};
    return {{"/opt", ".AppImage"}};
}

} // namespace kelvo::platform
