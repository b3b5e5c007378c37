#include "core/safety/Cleaner.h"

#include "core/safety/Safety.h"
#include "platform/places/Home.h"
#include "platform/places/PathText.h"
#include "platform/places/Profile.h"
#include "platform/trash/Trash.h"

#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <unordered_set>

namespace kelvo::Cleaner {
namespace {

// Anything at all, a dangling symbolic link included.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// True when some kept path, followed by "/", begins `path`. Every kept folder
// is looked at, not just the latest: in path order "A.zip" falls between "A"
// and "A/b.txt", and A/b.txt must still be dropped (it leaves with A).
bool belowKept(const std::string& path, const std::unordered_set<std::string>& kept) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (kept.count(path.substr(0, slash))) return true;
    return false;
}

// The entries to move, in path order (byte order, which for UTF-8 is code-point
// order), without repeats and without entries below another entry.
std::vector<const FileEntry*> entriesToMove(const std::vector<FileEntry>& items) {
    std::vector<const FileEntry*> sorted;
    sorted.reserve(items.size());
    for (const FileEntry& e : items) sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FileEntry* a, const FileEntry* b) { return a->path < b->path; });
    std::unordered_set<std::string> kept;
    std::vector<const FileEntry*> out;
    for (const FileEntry* e : sorted) {
        if (kept.count(e->path) || belowKept(e->path, kept)) continue;
        kept.insert(e->path);
        out.push_back(e);
    }
    return out;
}

// The folder a restore may start from as it stands: home, or the allowed area
// outside home that holds the path ("/Applications" on the mac profile), or
// the folder of an allowed application file ("/opt" for an AppImage there).
// "" for anything else (which the guard protects anyway).
std::string trustedBase(const std::string& original) {
    const std::string& home = Safety::home();
    if (!home.empty() && platform::isInside(original, home)) return home;
    const platform::Profile& profile = platform::currentProfile();
    for (std::string area : profile.allowedAreas()) {
        if (area.size() > 1 && area.back() == '/') area.pop_back();
        if (platform::isInside(original, area)) return area;
    }
    for (const auto& files : profile.allowedAppFiles())
        if (platform::parentOf(original) == files.folder) return files.folder;
    return {};
}

// A freedesktop item that remembers where it came from must have come from the
// record's place: the Trash may since hold another item under the same name,
// trashed by any program. Items without info (older Kelvo, the mac profile)
// are taken on the record's word. The two are compared where they really lie:
// another file system's Trash records the place its top folder resolves to.
bool infoAgrees(const std::string& trashed, const std::string& original) {
    if (!platform::hasTrashInfo(trashed)) return true;
    std::optional<std::string> recorded = platform::recordedOriginal(trashed);
    if (!recorded) return false;
    const std::string place = platform::resolvedPlace(original);
    return !place.empty() && platform::resolvedPlace(*recorded) == place;
}

bool putBackOne(const TrashedItem& item) {
    // A record written while the home was read through its link names the
    // linked home: spelt as this process spells the home, it is the same place.
    const std::string original = platform::onResolvedHome(platform::normalizePath(item.original));
    const std::string trashed = platform::onResolvedHome(item.trashed);
    if (Safety::isProtected(original)) return false;
    // A path read from History is trusted only inside a Trash files folder, so
    // a damaged record cannot move anything else into place.
    if (trashed.empty() || !platform::isInTrashFiles(trashed)) return false;
    if (!exists(trashed)) return false;  // emptied from the Trash, or moved away
    if (!infoAgrees(trashed, original)) return false;
    if (exists(original)) return false;  // nothing is overwritten
    const std::string base = trustedBase(original);
    if (base.empty()) return false;
    // Missing folders are made one level at a time without following a link,
    // and the guard looks again once they stand, before the move. No-replace
    // again: something that appeared at the original since the test stays.
    return platform::putBackBelow(trashed, original, base, [&] { return !Safety::isProtected(original); }).ok();
}

} // namespace

CleanRecord run(const std::vector<FileEntry>& items, const std::string& title, const Progress& progress,
                const Moved& moved) {
    const std::vector<const FileEntry*> entries = entriesToMove(items);
    const int total = static_cast<int>(entries.size());
    CleanRecord record;
    record.title = title;
    // Each batch's info files are written ahead and reach the disk together
    // (two descriptors held per item of a batch).
    constexpr int batchSize = 128;
    std::optional<platform::TrashBatch> batch;
    for (int i = 0; i < total; ++i) {
        if (i % batchSize == 0) {
            std::vector<std::string> paths;
            for (int j = i; j < std::min(total, i + batchSize); ++j) paths.push_back(entries[static_cast<std::size_t>(j)]->path);
            batch.reset();
            batch.emplace(paths);
        }
        const FileEntry& e = *entries[static_cast<std::size_t>(i)];
        if (progress) progress(i, total, platform::lastComponent(e.path));
        if (Safety::isProtected(e.path) || !exists(e.path)) {
            ++record.failed;
            continue;
        }
        platform::TrashOutcome outcome = batch->move(static_cast<std::size_t>(i % batchSize));
        if (!outcome.ok()) {
            ++record.failed;
            continue;
        }
        record.items.push_back(TrashedItem{e.path, outcome.path, e.size, false});
        if (moved) moved(record.items.back());
    }
    if (progress) progress(total, total, "");
    record.date = Clock::now();
    return record;
}

RestoreOutcome restore(const CleanRecord& record) {
    RestoreOutcome out{record};
    for (TrashedItem& item : out.record.items) {
        if (item.restored) continue;
        if (putBackOne(item)) {
            item.restored = true;
            ++out.restored;
        } else {
            ++out.failed;
        }
    }
    return out;
}

} // namespace kelvo::Cleaner
