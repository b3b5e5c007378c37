/*
 * Builds the list of places a scan step reads, plus the folder and file names other steps need,
 * from a profile and a home folder. scanRows() picks the builder for the platform, and that
 * builder switches on the step and fills rows through two small helpers, one for folders split
 * into entries and one for folders measured whole. Nothing here touches the disk to see whether a
 * place exists; a row is only a description for the caller to act on. The cache step and the
 * package cache step are coupled: folders the second one reads are excluded from the first.
 */
#include "platform/places/ScanLocations.h"

#include "platform/places/Home.h"

namespace kelvo::platform {
namespace {

// The flag comes after the note, so a row that sets `deletableOnly` has to pass a note as well.
// `leaveOut` is not a parameter; a caller needing it fills it in on the returned row.
ScanRow children(std::string kind, std::string path, std::int64_t minSize, int limit,
                 std::optional<std::string> note = std::nullopt, bool deletableOnly = false) {
    ScanRow r;
    r.kind = std::move(kind);
    r.path = std::move(path);
    r.read = ReadWith::children;
    r.minSize = minSize;
    r.limit = limit;
    r.note = std::move(note);
    r.deletableOnly = deletableOnly;
    return r;
}

// Size floor and limit keep their defaults, since they apply to children rows only. The note is
// required here, unlike in children().
ScanRow single(std::string kind, std::string path, std::string note) {
    ScanRow r;
    r.kind = std::move(kind);
    r.path = std::move(path);
    r.read = ReadWith::single;
    r.note = std::move(note);
    return r;
}

// The places as designed, under a macOS home folder.
std::vector<ScanRow> macRows(FixedStep step, const std::string& home) {
    const std::string caches = home + "/Library/Caches";
    const std::string dev = home + "/Library/Developer";
    switch (step) {
    case FixedStep::cachesAndLogs: {
        // Held in a variable so the exclusions can be added before the row goes into the list.
        // Entries under 100'000 are below this row's floor, while the shared folder below asks for
        // 500'000.
        ScanRow own = children("caches", caches, 100'000, 600);
        // packageCaches() reads these three itself.
        own.leaveOut = {caches + "/Homebrew", caches + "/pip", caches + "/Yarn"};
        // The two rows outside home carry `deletableOnly` and a "Shared" note; the rows under home
        // have neither.
        return {own,
                children("caches", "/Library/Caches", 500'000, 600, "Shared cache", true),
                children("logs", home + "/Library/Logs", 10'000, 600),
                children("logs", "/Library/Logs", 10'000, 600, "Shared log", true)};
    }
    // Several rows may share one kind: the four "softwareUpdates" rows feed the same finding, in
    // this order.
    case FixedStep::backups:
        return {children("iosBackups", home + "/Library/Application Support/MobileSync/Backup", 0, 600),
                children("softwareUpdates", home + "/Library/iTunes/" + "iPhone Software Updates", 0, 600),
                children("softwareUpdates", home + "/Library/iTunes/" + "iPad Software Updates", 0, 600),
                children("softwareUpdates", home + "/Library/iTunes/" + "iPod Software Updates", 0, 600),
                children("softwareUpdates", home + "/Library/Updates", 0, 600)};
    case FixedStep::developer:
        return {children("xcodeDerived", dev + "/Xcode/DerivedData", 0, 600),
                children("xcodeArchives", dev + "/Xcode/Archives", 0, 600),
                children("simulators", dev + "/CoreSimulator/Devices", 1'000'000, 600, "Simulator device"),
                single("simulators", dev + "/CoreSimulator/Caches", "Simulator cache"),
                children("deviceSupport", dev + "/Xcode/" + "iOS DeviceSupport", 0, 600),
                children("deviceSupport", dev + "/Xcode/" + "watchOS DeviceSupport", 0, 600),
                children("deviceSupport", dev + "/Xcode/" + "tvOS DeviceSupport", 0, 600)};
    // The Homebrew, Yarn and pip rows under `caches` must match the `leaveOut` list of
    // cachesAndLogs. A folder named in only one of the two places would be reported twice or not
    // at all. The other rows lie outside ~/Library/Caches and need no exclusion.
    case FixedStep::packageCaches:
        return {children("homebrew", caches + "/Homebrew", 1'000'000, 600),
                single("npm", home + "/.npm/_cacache", "npm cache"),
                single("npm", home + "/.npm/_logs", "npm logs"),
                single("npm", caches + "/Yarn", "Yarn cache"),
                single("pip", caches + "/pip", "pip cache"),
                single("pip", home + "/.cache/pip", "pip cache"),
                single("gradle", home + "/.gradle/caches", "Gradle cache")};
    case FixedStep::trashAndMail:
        return {children("trash", home + "/.Trash", 0, 300),
                children("mailDownloads",
                         home + "/Library/Containers/com.apple.mail/Data/Library/Mail Downloads", 0, 600)};
    }
    // Not reached for a named step, since each case above returns.
    return {};
}

// The freedesktop and XDG counterparts; user-owned folders only. The cache
// tools that follow XDG (Homebrew, pip, Yarn) keep their caches in the XDG
// cache folder, which is "~/.cache" unless the user moved it.
std::vector<ScanRow> linuxRows(const Profile& profile, FixedStep step, const std::string& home) {
    // Read on each call, so a changed XDG variable takes effect with the next scan.
    std::string cache = xdgCacheHome();
    if (cache.empty()) cache = home + "/.cache";
    switch (step) {
    case FixedStep::cachesAndLogs: {
        ScanRow own = children("caches", cache, 100'000, 600);
        // Same pairing with packageCaches as on mac, but the Yarn folder is spelled in lower case
        // here.
        own.leaveOut = {cache + "/Homebrew", cache + "/pip", cache + "/yarn"};
        return {own};
    }
    case FixedStep::backups:
    case FixedStep::developer:
        return {};
    // One pip row is enough: with the default cache folder, `cache + "/pip"` already is
    // "~/.cache/pip", which mac lists separately.
    case FixedStep::packageCaches:
        return {children("homebrew", cache + "/Homebrew", 1'000'000, 600),
                single("npm", home + "/.npm/_cacache", "npm cache"),
                single("npm", home + "/.npm/_logs", "npm logs"),
                single("npm", cache + "/yarn", "Yarn cache"),
                single("pip", cache + "/pip", "pip cache"),
                single("gradle", home + "/.gradle/caches", "Gradle cache")};
    case FixedStep::trashAndMail: {
        // The Trash path comes from the profile, not from `home`. When the profile has none, the
        // row is dropped so that no row with an empty path reaches the scan.
        std::string trash = profile.homeTrashFiles();
        if (trash.empty()) return {};
        return {children("trash", trash, 0, 300)};
    }
    }
    return {};
}

// Changes A to Z only, whatever the locale. Bytes of UTF-8 characters pass through and the length
// stays the same, so offsets taken from the lowered copy fit the original.
std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

std::vector<ScanRow> scanRows(const Profile& profile, FixedStep step, const std::string& home) {
    // With an empty home, `home + "/.Trash"` would become "/.Trash" at the file system root, so no
    // rows are given at all, not even the shared ones.
    if (home.empty()) return {};
    return profile.kind == ProfileKind::mac ? macRows(step, home) : linuxRows(profile, step, home);
}

std::vector<std::string> applicationFolders(const Profile& profile, const std::string& home) {
    if (profile.kind != ProfileKind::mac || home.empty()) return {};
    return {"/Applications", home + "/Applications"};
}

// Built on first use and kept until the process ends, so callers may hold the reference.
const std::vector<std::string>& walkSkippedNames() {
    static const std::vector<std::string> names{"Library", "Applications", "Public"};
    return names;
}

std::vector<std::string> photoFolderNames(const Profile& profile, const std::string& home) {
    std::vector<std::string> names{"Pictures", "Desktop", "Downloads", "Documents"};
    if (profile.kind != ProfileKind::linux || home.empty()) return names;
    // A localised desktop may name these folders differently, so the configured names join the
    // four English ones, which stay in the list either way.
    for (const char* key : {"PICTURES", "DESKTOP", "DOWNLOAD", "DOCUMENTS"}) {
        auto dir = xdgUserDir(key);
        // The folder must lie strictly below home. With home "/home/u" the prefix "/home/u/" has 8
        // characters: "/home/u/Bilder" passes and leaves "Bilder", while home itself and
        // "/home/user2/Bilder" are skipped.
        if (!dir || dir->size() <= home.size() + 1 || dir->compare(0, home.size() + 1, home + "/") != 0) continue;
        std::string rest = dir->substr(home.size() + 1);
        if (rest.find('/') != std::string::npos) continue;  // only direct entries of home
        // Two keys may point at the same folder, or at one of the English names; each name is
        // listed once.
        bool known = false;
        for (const auto& n : names) known = known || n == rest;
        if (!known) names.push_back(rest);
    }
    return names;
}

// Entries must be lower case, because isPackageName() lowers only the name it tests. The views
// point at string literals and so stay valid.
const std::vector<std::string_view>& packageExtensions() {
    static const std::vector<std::string_view> exts{
        ".app",       ".appex",        ".bundle",       ".component",  ".framework",   ".kext",
        ".mdimporter", ".plugin",      ".prefpane",     ".qlgenerator", ".saver",      ".xpc",
        ".pkg",       ".mpkg",         ".photoslibrary", ".photolibrary", ".imovielibrary", ".fcpbundle",
        ".logicx",    ".band",         ".xcodeproj",    ".xcworkspace", ".xcarchive",  ".playground",
        ".rtfd",      ".pages",        ".numbers",      ".key",        ".sparsebundle",
    };
    return exts;
}

bool isPackageName(std::string_view name) {
    if (name.size() < 3) return false;
    std::string lower = asciiLower(name);
    // The name must be longer than the ending, so a folder called just ".app" is no package.
    // "Photos.APP" is lowered to 10 characters and its last 4 are compared from position 6, which
    // matches ".app".
    for (std::string_view ext : packageExtensions())
        if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0) return true;
    return false;
}

} // namespace kelvo::platform
