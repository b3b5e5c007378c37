#include "platform/trash/Trash.h"

#include "platform/places/Home.h"
#include "platform/places/PathText.h"
#include "platform/places/Profile.h"
#include "platform/trash/TrashInfo.h"
#include "platform/trash/TrashInfoFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::platform {
namespace {

constexpr std::string_view infoSuffix = ".trashinfo";
constexpr int maxTries = 100000;  // "name 2" ... ; only a Trash holding that many clashes stops it

// An owned file descriptor.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            reset();
            fd_ = o.fd_;
            o.fd_ = -1;
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_;
};

// A Trash folder held open, so that the checks made on it still hold when it
// is used, and the path it was reached by.
struct TrashDir {
    Fd fd;
    std::string path;
};

TrashOutcome failure(TrashError e, int sys = 0) { return TrashOutcome{{}, e, sys}; }

std::string joined(const std::string& folder, std::string_view name) {
    std::string out = folder == "/" ? std::string() : folder;
    out += '/';
    out += name;
    return out;
}

// Opens the folder `name` below `at`, creating it (0700) when missing. With
// `follow` false a symbolic link is refused.
Fd openFolder(int at, const std::string& name, bool follow) {
    if (::mkdirat(at, name.c_str(), 0700) != 0 && errno != EEXIST) return Fd();
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    return Fd(::openat(at, name.c_str(), flags));
}

// Creates every missing folder of an absolute path (0700, as XDG asks for the
// folders it implies).
bool makeFolders(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = parentOf(path);
    if (parent.empty() || parent == path) return false;
    if (!makeFolders(parent)) return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The device of the nearest existing folder on the way up from `path`.
std::optional<dev_t> deviceOfNearest(std::string path) {
    struct stat st {};
    while (!path.empty()) {
        if (::stat(path.c_str(), &st) == 0) return st.st_dev;
        if (path == "/") break;
        path = parentOf(path);
    }
    return std::nullopt;
}

bool isFileSystemTop(const std::string& dir) {
    struct stat self {}, up {};
    if (::stat(dir.c_str(), &self) != 0 || !S_ISDIR(self.st_mode)) return false;
    if (::stat(joined(dir, "..").c_str(), &up) != 0) return false;
    return self.st_dev != up.st_dev || self.st_ino == up.st_ino;
}

bool stickyFolder(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
}

bool ownFolder(int fd, uid_t uid) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid;
}

// The user's Trash below a top folder: .Trash/$uid when .Trash passes the
// checks (a real folder, sticky), else .Trash-$uid; both must be the user's own.
std::optional<TrashDir> topdirTrash(const std::string& topdir, uid_t uid) {
    Fd top(::open(topdir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid()) return std::nullopt;
    const std::string uidText = std::to_string(uid);

    Fd shared(::openat(top.get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (shared.valid() && stickyFolder(shared.get())) {
        Fd mine = openFolder(shared.get(), uidText, false);
        if (mine.valid() && ownFolder(mine.get(), uid))
            return TrashDir{std::move(mine), joined(topdir, ".Trash/" + uidText)};
    }
    const std::string own = ".Trash-" + uidText;
    Fd mine = openFolder(top.get(), own, false);
    if (mine.valid() && ownFolder(mine.get(), uid)) return TrashDir{std::move(mine), joined(topdir, own)};
    return std::nullopt;
}

// The name the item takes in the Trash on the given try: "a.txt", "a 2.txt",
// "a 3.txt", ... The stem is shortened (on a UTF-8 boundary) when the result
// would not fit in `maxLen` bytes.
std::string candidateName(const std::string& base, int attempt, std::size_t maxLen) {
    std::string suffix = attempt <= 1 ? std::string() : " " + std::to_string(attempt);
    std::size_t dot = base.rfind('.');
    std::string ext;
    if (dot != std::string::npos && dot > 0 && base.size() - dot < maxLen / 2) ext = base.substr(dot);
    std::string stem = base.substr(0, base.size() - ext.size());
    if (stem.size() + suffix.size() + ext.size() > maxLen) {
        std::size_t cut = maxLen - suffix.size() - ext.size();
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
    }
    return stem + suffix + ext;
}

// Moves `path` into a freedesktop Trash folder, recording `pathValue` (the
// original location as the .trashinfo states it). `prepared`, when given, is
// its info text written ahead into that Trash's info folder; else it is
// written and flushed here.
TrashOutcome moveIntoFreedesktop(const std::string& path, const TrashDir& dir, const std::string& pathValue,
                                 PreparedInfo* prepared = nullptr) {
    Fd files = openFolder(dir.fd.get(), "files", false);
    Fd info = openFolder(dir.fd.get(), "info", false);
    if (!files.valid() || !info.valid()) return failure(TrashError::noTrash, errno);
    const std::string base = lastComponent(path);
    if (base.empty()) return failure(TrashError::failed, EINVAL);
    std::optional<PreparedInfo> own;
    if (!prepared) prepared = &own.emplace(info.get(), formatTrashInfo(pathValue, deletionDate(std::time(nullptr))), true);

    for (int attempt = 1; attempt <= maxTries; ++attempt) {
        std::string name = candidateName(base, attempt, NAME_MAX - infoSuffix.size());
        std::string infoName = name + std::string(infoSuffix);
        // The info file claims the name: whoever links it in first owns it.
        // It is whole before it has a name, so no reader sees a part of it.
        if (int err = prepared->linkAs(info.get(), infoName); err != 0) {
            if (err == EEXIST) continue;
            return failure(TrashError::failed, err);
        }
        if (::renameat2(AT_FDCWD, path.c_str(), files.get(), name.c_str(), RENAME_NOREPLACE) == 0)
            return TrashOutcome{joined(dir.path, "files/" + name)};
        int err = errno;
        ::unlinkat(info.get(), infoName.c_str(), 0);  // ours, linked above: never another's
        if (err == EEXIST) continue;                   // a stray item without info holds the name
        if (err == ENOENT) return failure(TrashError::missing, err);
        return failure(err == EXDEV ? TrashError::noTrash : TrashError::failed, err);
    }
    return failure(TrashError::failed, EEXIST);
}

// Where a freedesktop move of `path` goes: the Trash folder, and the Path
// its info records.
struct Destination {
    TrashDir dir;
    std::string pathValue;
};

// The Trash of another file system's top folder; a failure in `why`.
std::optional<Destination> topdirDestination(const std::string& path, const std::string& topdir, uid_t uid,
                                             TrashOutcome& why) {
    const std::string realTop = resolvedPath(topdir);
    const std::string realParent = resolvedPath(parentOf(path));
    const std::string name = lastComponent(path);
    if (realTop.empty() || realParent.empty() || name.empty()) {
        why = failure(TrashError::noTrash, errno);
        return std::nullopt;
    }
    const std::string full = joined(realParent, name);
    auto dir = isInside(full, realTop) ? topdirTrash(realTop, uid) : std::nullopt;
    if (!dir) {
        why = failure(TrashError::noTrash);
        return std::nullopt;
    }
    return Destination{std::move(*dir), full.substr(realTop == "/" ? 1 : realTop.size() + 1)};
}

// The Trash moveToTrash uses for the item at `path` (lstat as `st`), on the
// linux profile: the home Trash on its file system, else that file system's.
std::optional<Destination> destinationOf(const std::string& path, const struct stat& st, TrashOutcome& why) {
    const std::string home = currentProfile().homeTrash();
    auto homeDevice = home.empty() ? std::nullopt : deviceOfNearest(home);
    if (homeDevice && *homeDevice == st.st_dev) {
        TrashDir dir{Fd(makeFolders(home) ? ::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1), home};
        if (!dir.fd.valid()) {
            why = failure(TrashError::noTrash, errno);
            return std::nullopt;
        }
        return Destination{std::move(dir), normalizePath(path)};
    }
    // Another file system: its own Trash or nothing (never copy and delete).
    const std::string topdir = topdirOf(parentOf(path));
    if (topdir.empty()) {
        why = failure(TrashError::noTrash);
        return std::nullopt;
    }
    return topdirDestination(path, topdir, ::getuid(), why);
}

TrashOutcome moveToMacTrash(const std::string& path) {
    const std::string trash = currentProfile().homeTrash();
    if (trash.empty()) return failure(TrashError::noTrash);
    Fd dir = openFolder(AT_FDCWD, trash, true);
    if (!dir.valid()) return failure(TrashError::noTrash, errno);
    const std::string base = lastComponent(path);
    if (base.empty()) return failure(TrashError::failed, EINVAL);
    for (int attempt = 1; attempt <= maxTries; ++attempt) {
        std::string name = candidateName(base, attempt, NAME_MAX);
        if (::renameat2(AT_FDCWD, path.c_str(), dir.get(), name.c_str(), RENAME_NOREPLACE) == 0)
            return TrashOutcome{joined(trash, name)};
        int err = errno;
        if (err == EEXIST) continue;
        if (err == ENOENT) return failure(TrashError::missing, err);
        return failure(err == EXDEV ? TrashError::noTrash : TrashError::failed, err);
    }
    return failure(TrashError::failed, EEXIST);
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The folder a freedesktop Trash folder belongs to, against which a relative
// Path is read: $XDG_DATA_HOME for the home Trash, $topdir for .Trash-$uid,
// and $topdir again for .Trash/$uid.
std::string trashBase(const std::string& trashDir) {
    std::string parent = parentOf(trashDir);
    if (allDigits(lastComponent(trashDir)) && lastComponent(parent) == ".Trash") return parentOf(parent);
    return parent;
}

bool climbs(std::string_view rel) {
    while (!rel.empty()) {
        std::size_t end = rel.find('/');
        if (rel.substr(0, end) == "..") return true;
        if (end == std::string_view::npos) break;
        rel.remove_prefix(end + 1);
    }
    return false;
}

std::string readSmallFile(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid()) return {};
    std::string out;
    char buf[4096];
    while (out.size() < 65536) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

// trashDir/files/NAME -> trashDir/info/NAME.trashinfo; "" when not of that form.
std::string infoPathOf(const std::string& trashed) {
    std::string files = parentOf(trashed);
    std::string name = lastComponent(trashed);
    if (name.empty() || lastComponent(files) != "files") return {};
    return joined(parentOf(files), "info/" + name + std::string(infoSuffix));
}

} // namespace

std::string topdirOf(const std::string& folder) {
    std::string cur = resolvedPath(folder);
    if (cur.empty()) return {};
    struct stat st {};
    if (::stat(cur.c_str(), &st) != 0) return {};
    while (cur != "/") {
        std::string up = parentOf(cur);
        struct stat upSt {};
        if (::stat(up.c_str(), &upSt) != 0 || upSt.st_dev != st.st_dev) break;
        cur = up;
    }
    return cur;
}

TrashOutcome moveToTopdirTrash(const std::string& path, const std::string& topdir, uid_t uid) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return failure(TrashError::missing, errno);
    TrashOutcome why;
    auto to = topdirDestination(path, topdir, uid, why);
    return to ? moveIntoFreedesktop(path, to->dir, to->pathValue) : why;
}

TrashOutcome moveToTrash(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return failure(TrashError::missing, errno);
    if (currentProfile().kind == ProfileKind::mac) return moveToMacTrash(path);
    TrashOutcome why;
    auto to = destinationOf(path, st, why);
    return to ? moveIntoFreedesktop(path, to->dir, to->pathValue) : why;
}

// One item of a batch: where it goes and its info written ahead, or why it
// cannot go.
struct TrashBatch::Item {
    std::optional<Destination> to;
    std::optional<PreparedInfo> info;
    TrashOutcome why;
};

TrashBatch::TrashBatch(const std::vector<std::string>& paths) : paths_(paths) {
    if (currentProfile().kind == ProfileKind::mac) return;  // no info files there
    items_.reserve(paths.size());
    const std::string date = deletionDate(std::time(nullptr));
    for (const std::string& path : paths) {
        Item& item = items_.emplace_back();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            item.why = failure(TrashError::missing, errno);
            continue;
        }
        item.to = destinationOf(path, st, item.why);
        if (!item.to) continue;
        Fd info = openFolder(item.to->dir.fd.get(), "info", false);
        if (!info.valid()) continue;  // the move finds the same and says so
        item.info.emplace(info.get(), formatTrashInfo(item.to->pathValue, date), false);
    }
    // Every info text on the disk before the first is linked in. Writing all
    // of them out first lets one journal commit carry them all, so each
    // later wait is short; the file system's other data is not waited for.
    for (Item& item : items_)
        if (item.info) item.info->startFlush();
    for (Item& item : items_)
        if (item.info) item.info->finishFlush();
}

TrashBatch::~TrashBatch() = default;

TrashOutcome TrashBatch::move(std::size_t i) {
    if (i >= paths_.size()) return failure(TrashError::failed, EINVAL);
    if (items_.empty()) return moveToTrash(paths_[i]);  // the mac profile
    Item& item = items_[i];
    if (!item.to) {
        // Gone before the batch was made; it may be back since.
        struct stat st {};
        return ::lstat(paths_[i].c_str(), &st) == 0 ? moveToTrash(paths_[i]) : item.why;
    }
    return moveIntoFreedesktop(paths_[i], item.to->dir, item.to->pathValue, item.info ? &*item.info : nullptr);
}

TrashOutcome putBack(const std::string& trashed, const std::string& original) {
    struct stat st {};
    if (::lstat(trashed.c_str(), &st) != 0) return failure(TrashError::missing, errno);
    if (::renameat2(AT_FDCWD, trashed.c_str(), AT_FDCWD, original.c_str(), RENAME_NOREPLACE) != 0) {
        int err = errno;
        return failure(err == EEXIST ? TrashError::occupied : TrashError::failed, err);
    }
    if (std::string info = infoPathOf(trashed); !info.empty()) ::unlink(info.c_str());
    return TrashOutcome{original};
}

TrashOutcome putBack(const std::string& trashed) {
    auto original = recordedOriginal(trashed);
    if (!original) return failure(TrashError::failed, ENOENT);
    struct stat st {};
    if (::lstat(original->c_str(), &st) == 0) return failure(TrashError::occupied, EEXIST);
    if (!makeFolders(parentOf(*original))) return failure(TrashError::failed, errno);
    return putBack(trashed, *original);
}

TrashOutcome putBackBelow(const std::string& trashed, const std::string& original, const std::string& base,
                          const std::function<bool()>& placeIsSafe) {
    const std::string name = lastComponent(original);
    const std::string parent = parentOf(original);
    if (name.empty() || name == "." || name == ".." || !isInside(original, base))
        return failure(TrashError::failed, EINVAL);
    struct stat st {};
    if (::lstat(trashed.c_str(), &st) != 0) return failure(TrashError::missing, errno);

    Fd dir(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return failure(TrashError::failed, errno);
    // The levels from base down to the parent, as written below base.
    std::string_view rest = std::string_view(parent).substr(std::min(parent.size(), base.size()));
    while (!rest.empty()) {
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        std::size_t end = rest.find('/');
        const std::string level(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        if (level.empty()) continue;
        if (level == "." || level == "..") return failure(TrashError::failed, EINVAL);
        if (::mkdirat(dir.get(), level.c_str(), 0777) != 0 && errno != EEXIST) return failure(TrashError::failed, errno);
        Fd next(::openat(dir.get(), level.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            int err = errno;
            struct stat ls {};
            bool link = ::fstatat(dir.get(), level.c_str(), &ls, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(ls.st_mode);
            return failure(link ? TrashError::linked : TrashError::failed, err);
        }
        dir = std::move(next);
    }
    if (placeIsSafe && !placeIsSafe()) return failure(TrashError::failed, EPERM);
    if (::renameat2(AT_FDCWD, trashed.c_str(), dir.get(), name.c_str(), RENAME_NOREPLACE) != 0) {
        int err = errno;
        return failure(err == EEXIST ? TrashError::occupied : TrashError::failed, err);
    }
    if (std::string info = infoPathOf(trashed); !info.empty()) ::unlink(info.c_str());
    return TrashOutcome{original};
}

bool hasTrashInfo(const std::string& trashed) {
    std::string info = infoPathOf(trashed);
    struct stat st {};
    return !info.empty() && ::lstat(info.c_str(), &st) == 0;
}

std::optional<std::string> recordedOriginal(const std::string& trashed) {
    std::string infoPath = infoPathOf(trashed);
    if (infoPath.empty()) return std::nullopt;
    auto info = parseTrashInfo(readSmallFile(infoPath));
    if (!info) return std::nullopt;
    if (info->path.front() == '/') return info->path;
    if (climbs(info->path)) return std::nullopt;
    std::string base = trashBase(parentOf(parentOf(trashed)));
    if (base.empty()) return std::nullopt;
    return joined(base, info->path);
}

std::vector<TrashEntry> trashEntriesFor(const std::string& original, std::time_t since) {
    const Profile& profile = currentProfile();
    const std::string base = lastComponent(original);
    if (profile.kind != ProfileKind::linux || base.empty()) return {};

    // The Trash folders the mover could have used, as moveToTrash picks them.
    std::vector<std::string> trashDirs;
    const std::string parent = parentOf(original);
    const auto device = deviceOfNearest(parent);
    const std::string home = profile.homeTrash();
    if (!device) return {};
    if (!home.empty() && deviceOfNearest(home) == device) {
        trashDirs.push_back(home);
    } else {
        std::string nearest = parent;
        struct stat st {};
        while (nearest.size() > 1 && ::stat(nearest.c_str(), &st) != 0) nearest = parentOf(nearest);
        const std::string topdir = topdirOf(nearest);
        if (topdir.empty()) return {};
        const std::string uidText = std::to_string(::getuid());
        trashDirs.push_back(joined(topdir, ".Trash/" + uidText));
        trashDirs.push_back(joined(topdir, ".Trash-" + uidText));
    }
    // The same place as the mover wrote it: normalised, or with its parent
    // resolved on another file system.
    const std::string plain = normalizePath(original);
    const std::string realParent = resolvedPath(parent);
    const std::string resolved = realParent.empty() ? std::string() : joined(realParent, base);

    std::vector<TrashEntry> out;
    constexpr int maxGap = 64;  // names freed since (restored, emptied) leave gaps in the series
    for (const std::string& dir : trashDirs) {
        int gap = 0;
        for (int attempt = 1; attempt <= maxTries && gap < maxGap; ++attempt) {
            const std::string name = candidateName(base, attempt, NAME_MAX - infoSuffix.size());
            const std::string trashed = joined(dir, "files/" + name);
            const std::string info = joined(dir, "info/" + name + std::string(infoSuffix));
            struct stat st {};
            if (::lstat(info.c_str(), &st) != 0) {
                ++gap;
                continue;
            }
            gap = 0;
            auto parsed = parseTrashInfo(readSmallFile(info));
            auto recorded = recordedOriginal(trashed);
            if (!parsed || !recorded || (*recorded != plain && *recorded != resolved)) continue;
            auto deleted = parseDeletionDate(parsed->deletionDate);
            if (!deleted || *deleted < since) continue;
            out.push_back(TrashEntry{trashed, info, ::lstat(trashed.c_str(), &st) == 0});
        }
    }
    return out;
}

bool isInTrashFiles(const std::string& path) {
    const std::string name = lastComponent(path);
    const std::string files = parentOf(path);
    if (name.empty() || name == "." || name == ".." || path != joined(files, name)) return false;
    if (normalizePath(path) != path) return false;  // "//", "/./" or "/../" somewhere

    const Profile& profile = currentProfile();
    if (const std::string homeFiles = profile.homeTrashFiles(); !homeFiles.empty() && files == homeFiles)
        return true;
    if (profile.kind != ProfileKind::linux || lastComponent(files) != "files") return false;

    const std::string uidText = std::to_string(::getuid());
    const std::string trashDir = parentOf(files);
    std::string topdir;
    if (lastComponent(trashDir) == ".Trash-" + uidText) {
        topdir = parentOf(trashDir);
    } else if (lastComponent(trashDir) == uidText && lastComponent(parentOf(trashDir)) == ".Trash") {
        topdir = parentOf(parentOf(trashDir));
    } else {
        return false;
    }
    return isFileSystemTop(topdir);
}

} // namespace kelvo::platform
