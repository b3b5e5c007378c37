#include "platform/places/BreakdownFolders.h"

#include "platform/places/Home.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <utility>

namespace kelvo::platform {
namespace {

// The mac table, exactly as designed. "" stands for the all-users root.
struct Row {
    const char* category;
    std::vector<std::pair<bool, const char*>> folders;  // (under home?, path)
};

std::vector<BreakdownGroup> macTable(const std::string& home) {
    const std::vector<Row> rows = {
        {"apps", {{false, "/Applications"}, {true, "/Applications"}}},
        {"photos", {{true, "/Pictures"}}},
        {"media", {{true, "/Movies"}, {true, "/Music"}}},
        {"documents", {{true, "/Documents"}, {true, "/Desktop"}, {true, "/Downloads"}}},
        {"developer", {{true, "/Library/Developer"}, {true, "/.gradle"}, {true, "/.npm"}, {true, "/.cocoapods"}}},
        {"caches", {{true, "/Library/Caches"}, {true, "/Library/Logs"}}},
    };
    std::vector<BreakdownGroup> out;
    for (const Row& r : rows) {
        BreakdownGroup g{r.category, {}};
        for (const auto& [underHome, path] : r.folders) {
            if (!underHome) g.folders.emplace_back(path);
            else if (!home.empty()) g.folders.push_back(home + path);
        }
        out.push_back(std::move(g));
    }
    return out;
}

bool isInside(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

// The linux counterparts: XDG user folders where configured, else their usual
// names; flatpak, snap and AppImage folders as apps; developer tool homes.
std::vector<BreakdownGroup> linuxTable(const std::string& home) {
    auto userDir = [&home](const char* key, const char* fallback) -> std::string {
        if (auto d = xdgUserDir(key)) return *d;
        return home.empty() ? std::string() : home + fallback;
    };
    auto underHome = [&home](const char* rest) { return home.empty() ? std::string() : home + rest; };
    const std::string data = xdgDataHome();

    std::vector<BreakdownGroup> out = {
        {"apps",
         {"/opt", "/var/lib/flatpak", "/var/lib/snapd/snaps", data.empty() ? std::string() : data + "/flatpak",
          underHome("/Applications"), underHome("/snap")}},
        {"photos", {userDir("PICTURES", "/Pictures")}},
        {"media", {userDir("VIDEOS", "/Videos"), userDir("MUSIC", "/Music")}},
        {"documents",
         {userDir("DOCUMENTS", "/Documents"), userDir("DESKTOP", "/Desktop"),
          home.empty() ? std::string() : currentProfile().downloadsDir()}},
        {"developer",
         {underHome("/.cargo"), underHome("/.rustup"), underHome("/.npm"), underHome("/.gradle"), underHome("/.m2"),
          underHome("/go"), underHome("/.nvm"), underHome("/.pyenv"), underHome("/.android"),
          underHome("/Android")}},
        {"caches", {xdgCacheHome()}},
    };

    // XDG folders may be configured onto one another (a desktop inside
    // documents, downloads as the desktop): a folder equal to or inside one
    // listed before it would count its bytes twice, so it is left out.
    std::vector<std::string> taken;
    for (BreakdownGroup& g : out) {
        std::vector<std::string> kept;
        for (std::string& f : g.folders) {
            if (f.empty()) continue;
            bool nested = false;
            for (const std::string& t : taken) nested = nested || isInside(f, t);
            if (nested) continue;
            taken.push_back(f);
            kept.push_back(std::move(f));
        }
        g.folders = std::move(kept);
    }
    return out;
}

} // namespace

std::vector<BreakdownGroup> breakdownFolders(ProfileKind kind) {
    const std::string& home = homeFolder();
    return kind == ProfileKind::mac ? macTable(home) : linuxTable(home);
}

void keepOnVolume(std::vector<BreakdownGroup>& groups, const std::string& volumePath) {
    struct stat volume {};
    struct statvfs volumeSpace {};
    if (::stat(volumePath.c_str(), &volume) != 0 || ::statvfs(volumePath.c_str(), &volumeSpace) != 0) return;
    auto elsewhere = [&](const std::string& f) {
        struct stat st {};
        if (::stat(f.c_str(), &st) != 0 || st.st_dev == volume.st_dev) return false;
        // Subvolumes of one pool (btrfs) have devices of their own but share
        // the space: the same capacity counts as the same volume.
        struct statvfs space {};
        if (::statvfs(f.c_str(), &space) != 0) return false;
        return static_cast<unsigned long long>(space.f_blocks) * space.f_frsize !=
               static_cast<unsigned long long>(volumeSpace.f_blocks) * volumeSpace.f_frsize;
    };
    for (BreakdownGroup& g : groups) std::erase_if(g.folders, elsewhere);
}

} // namespace kelvo::platform
