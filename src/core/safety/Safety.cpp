// The protected-path guard. Each path is tested in up to four spellings: as
// given (normalised), with its parent folder resolved through symbolic links,
// and both again in Unicode composed form; it is protected when any of them is.
// Extra spellings can only add protection, never take it away.
#include "core/safety/Safety.h"

#include "platform/places/Home.h"
#include "platform/places/PathText.h"
#include "platform/places/Profile.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace kelvo::Safety {
namespace {

using platform::isAtOrInside;

// Both the "/private" and the short form of the last two areas, so the result
// does not depend on how a path was spelt.
constexpr std::string_view systemRoots[] = {
    "/System", "/usr", "/bin", "/sbin", "/dev", "/cores", "/private/var/db", "/private/etc", "/etc", "/var/db",
};

// The home folder and the profile's guard rows, as one consistent copy.
struct Places {
    std::string home;
    std::vector<std::string> areas;    // each ends with "/"; home + "/" first
    std::vector<std::string> folders;  // protected as themselves
    std::vector<std::string> trees;    // protected with everything inside
    std::vector<platform::Profile::AppFiles> appFiles;  // allowed direct entries of a folder
};

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// P names an application file directly in its folder ("/opt/Tool.AppImage",
// not "/opt/tool/Tool.AppImage", nor a bare "/opt/.AppImage").
bool isAllowedAppFile(std::string_view p, const platform::Profile::AppFiles& files) {
    if (!startsWith(p, files.folder) || p.size() <= files.folder.size() || p[files.folder.size()] != '/') return false;
    const std::string_view name = p.substr(files.folder.size() + 1);
    return name.find('/') == std::string_view::npos && name.size() > files.ending.size() && endsWith(name, files.ending);
}

// The rules proper, on one normalised spelling P.
bool protectedForm(std::string_view p, const Places& pl) {
    if (p.empty() || p == "/" || p == pl.home) return true;
    for (std::string_view root : systemRoots)
        if (isAtOrInside(p, root)) return true;
    bool allowed = false;
    for (const std::string& area : pl.areas) allowed = allowed || startsWith(p, area);
    for (const auto& files : pl.appFiles) allowed = allowed || isAllowedAppFile(p, files);
    if (!allowed) return true;

    std::string_view previous, last;
    for (std::size_t i = 1; i <= p.size();) {
        std::size_t end = p.find('/', i);
        if (end == std::string_view::npos) end = p.size();
        std::string_view comp = p.substr(i, end - i);
        i = end + 1;
        if (comp.empty()) continue;
        if (endsWith(comp, ".photoslibrary")) return true;       // a photo library and all inside
        if (comp == "Mail" && previous == "Library") return true;  // the Mail store
        previous = last = comp;
    }
    // Plain prefixes: a sibling merely named "Mobile Documents…" is protected too.
    if (startsWith(p, pl.home + "/Library/Mobile Documents")) return true;  // iCloud Drive
    if (startsWith(p, pl.home + "/Library/CloudStorage")) return true;      // cloud providers
    if (endsWith(last, ".icloud")) return true;                             // iCloud placeholder
    for (const std::string& f : pl.folders)
        if (p == f) return true;
    for (const std::string& t : pl.trees)
        if (isAtOrInside(p, t)) return true;
    return false;
}

Places composed(const Places& pl) {
    Places out;
    out.home = platform::composedForm(pl.home);
    for (const auto& a : pl.areas) out.areas.push_back(platform::composedForm(a));
    for (const auto& f : pl.folders) out.folders.push_back(platform::composedForm(f));
    for (const auto& t : pl.trees) out.trees.push_back(platform::composedForm(t));
    for (const auto& f : pl.appFiles)
        out.appFiles.push_back({platform::composedForm(f.folder), platform::composedForm(f.ending)});
    return out;
}

struct PlaceSet {
    Places raw;
    Places nfc;
};

// What the profile's rows depend on. The linux rows read user-dirs.dirs, so a
// change of that file (or of the variables) is noticed by one stat per call
// instead of re-reading it for every path a scan tests.
struct PlacesKey {
    platform::ProfileKind kind{};
    std::string home;
    std::string configHome;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    long long mtimeNs = 0;
    bool operator==(const PlacesKey&) const = default;
};

PlacesKey currentKey() {
    PlacesKey k;
    k.kind = platform::currentProfile().kind;
    k.home = platform::homeFolder();
    k.configHome = platform::xdgConfigHome();
    struct stat st {};
    if (!k.configHome.empty() && ::stat((k.configHome + "/user-dirs.dirs").c_str(), &st) == 0) {
        k.dev = st.st_dev;
        k.ino = st.st_ino;
        k.size = st.st_size;
        k.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return k;
}

std::shared_ptr<const PlaceSet> currentPlaces() {
    static std::mutex mutex;
    static PlacesKey cachedKey;
    static std::shared_ptr<const PlaceSet> cached;
    PlacesKey key = currentKey();
    {
        std::lock_guard lock(mutex);
        if (cached && cachedKey == key) return cached;
    }
    const platform::Profile& profile = platform::currentProfile();
    auto set = std::make_shared<PlaceSet>();
    set->raw.home = key.home;
    set->raw.areas.push_back(key.home + "/");
    for (auto& a : profile.allowedAreas()) set->raw.areas.push_back(a);
    set->raw.folders = profile.protectedFolders();
    set->raw.trees = profile.protectedTrees();
    set->raw.appFiles = profile.allowedAppFiles();
    set->nfc = composed(set->raw);
    std::lock_guard lock(mutex);
    cachedKey = key;
    cached = set;
    return cached;
}

bool protectedSpelling(const std::string& p, const PlaceSet& places) {
    if (protectedForm(p, places.raw)) return true;
    std::string nfc = platform::composedForm(p);
    return nfc != p && protectedForm(nfc, places.nfc);
}

} // namespace

const std::string& home() { return platform::homeFolder(); }

namespace {

// The lexical test; `normalized` receives P for the caller's resolution step.
bool protectedAsWritten(std::string_view path, const PlaceSet& places, std::string& normalized) {
    // No usable home: home + "/" would be "/", which would allow everything.
    if (places.raw.home.empty()) return true;
    // The kernel would see only the text before a NUL byte: another path.
    if (path.find('\0') != std::string_view::npos) return true;
    normalized = platform::normalizePath(path);
    return protectedSpelling(normalized, places);
}

} // namespace

bool isProtected(std::string_view path) {
    auto places = currentPlaces();
    std::string p;
    if (protectedAsWritten(path, *places, p)) return true;
    // The parent folder resolved through symbolic links (the item itself is
    // not followed: a link is moved as the link). A parent that does not exist
    // yet (a restore re-creates it) is resolved from its nearest existing
    // ancestor, so a link higher up still decides where the path really lies.
    std::string resolved = platform::resolvedPlace(p);
    // A place that cannot be resolved (a dangling link on the way) could be anywhere.
    if (resolved.empty()) return true;
    return resolved != p && protectedSpelling(resolved, *places);
}

bool isProtectedLexical(std::string_view path) {
    auto places = currentPlaces();
    std::string p;
    return protectedAsWritten(path, *places, p);
}

} // namespace kelvo::Safety
