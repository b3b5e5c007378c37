#include "core/scanner/HomeWalk.h"

#include "core/safety/Safety.h"
#include "platform/places/PathText.h"
#include "core/scanner/FileTimeDate.h"
#include "core/scanner/ScanEngine.h"
#include "platform/places/ScanLocations.h"
#include "platform/files/TreeWalk.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace kelvo {
namespace {

using platform::EntryType;

// One find of one folder, before the merge decides whether it is taken.
struct Found {
    Cand cand;
    std::uint64_t dev = 0;
    std::uint64_t ino = 0;
    bool file = false;   // a file candidate by size: subject to the identity test
    bool image = false;  // a picture of a photo folder: subject to the cap
};
using FolderFinds = std::vector<Found>;

struct FileId {
    std::uint64_t dev, ino;
    bool operator==(const FileId&) const = default;
};
struct FileIdHash {
    std::size_t operator()(const FileId& id) const noexcept {
        return std::hash<std::uint64_t>()(id.ino * 0x9E3779B97F4A7C15ull ^ id.dev);
    }
};

bool contains(const std::vector<std::string>& list, std::string_view s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The name of the top-level entry a folder below home lies in.
std::string_view topName(std::string_view folder, std::size_t rootSize) {
    std::string_view rest = folder.substr(std::min(folder.size(), rootSize + 1));
    return rest.substr(0, rest.find('/'));
}

// The home folder's own spelling, even when it is reached through a link.
std::string realFolder(const std::string& home) {
    struct stat st {};
    if (::lstat(home.c_str(), &st) != 0) return {};
    if (!S_ISLNK(st.st_mode)) return home;
    return platform::resolvedPath(home);
}

class Visitor {
public:
    Visitor(const HomeWalkSetup& s, const std::string& root, ScanProgress& progress)
        : s_(s), root_(root), progress_(progress) {}

    FolderFinds operator()(platform::WalkFolder& f) const {
        return f.depth() == 0 ? topLevel(f) : below(f);
    }

private:
    std::string spelt(const std::string& walked) const {
        return root_ == s_.home ? walked : s_.home + walked.substr(root_.size());
    }

    bool entered(const std::string& path) const { return contains(s_.protectedFolders, path); }

    FolderFinds topLevel(platform::WalkFolder& f) const {
        FolderFinds out;
        const auto& es = f.entries();
        for (std::size_t i = 0; i < es.size(); ++i) {
            const auto& e = es[i];
            if (e.name.empty() || e.name[0] == '.' || contains(s_.skippedNames, e.name) || !e.hasValues) {
                f.skip(i);
                continue;
            }
            std::string path = s_.home + "/" + e.name;
            if (Safety::isProtected(path) && !entered(path)) {
                f.skip(i);
                continue;
            }
            // A top-level file is never a picture candidate.
            if (e.type == EntryType::regular && e.allocated >= kFileCandidateMin)
                out.push_back(Found{Cand{path, e.allocated, toDate(e.mtime), e.length}, e.dev, e.ino, true, false});
        }
        return out;
    }

    FolderFinds below(platform::WalkFolder& f) const {
        FolderFinds out;
        const auto& es = f.entries();
        const bool photos = contains(s_.photoFolders, topName(f.path(), root_.size()));
        const std::string folder = spelt(f.path());
        std::vector<std::size_t> counted;
        counted.reserve(es.size());
        std::size_t imagesHere = 0;
        for (std::size_t i = 0; i < es.size(); ++i) {
            const auto& e = es[i];
            if (e.name.empty() || e.name[0] == '.') {  // hidden: never met, never counted
                f.skip(i);
                continue;
            }
            counted.push_back(i);
            if (e.type == EntryType::directory) {
                // Packages and bundles are walked as one opaque item.
                if (e.name == "node_modules" || platform::isPackageName(e.name)) {
                    f.skip(i);
                    continue;
                }
                std::string path = folder + "/" + e.name;
                if (Safety::isProtectedLexical(path) && !entered(path)) f.skip(i);
                continue;
            }
            if (e.type != EntryType::regular || !e.hasValues) continue;
            const std::int64_t size = e.allocated;
            const bool file = size >= kFileCandidateMin;
            // Only the first kMaxImageCandidates pictures below kFileCandidateMin of
            // one folder can ever be taken, so later ones need not be kept.
            bool image = photos && size >= kImageCandidateMin && hasImageExtension(e.name);
            if (image && !file && imagesHere >= kMaxImageCandidates) image = false;
            if (!file && !image) continue;
            if (image && !file) ++imagesHere;
            out.push_back(Found{Cand{folder + "/" + e.name, size, toDate(e.mtime), e.length}, e.dev, e.ino, file, image});
        }
        progress_.tickMany(static_cast<long>(counted.size()),
                           [&](long n) { return folder + "/" + es[counted[static_cast<std::size_t>(n - 1)]].name; });
        return out;
    }

    const HomeWalkSetup& s_;
    const std::string& root_;
    ScanProgress& progress_;
};

} // namespace

bool hasImageExtension(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 >= name.size()) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ScanEngine::imageExts().count(ext) != 0;
}

WalkResult walkHome(const HomeWalkSetup& setup, ScanProgress& progress, const ScanFlag& flag) {
    WalkResult out;
    if (setup.home.empty()) return out;
    const std::string root = realFolder(setup.home);
    if (root.empty()) return out;

    platform::WalkOptions options;
    options.threads = setup.threads;
    options.cancelled = [&flag] { return flag.cancelled(); };
    platform::TreeWalk walk(options);

    std::unordered_set<FileId, FileIdHash> seen;
    walk.run(root, Visitor(setup, root, progress), [&](FolderFinds&& finds) {
        for (Found& f : finds) {
            // A file met under several names (hard links) is a candidate once,
            // under the first name; a later name adds nothing at all.
            if (f.file && !seen.insert(FileId{f.dev, f.ino}).second) continue;
            bool image = f.image && out.images.size() < kMaxImageCandidates;
            if (f.file && image) out.images.push_back(f.cand);
            if (f.file) out.files.push_back(std::move(f.cand));
            else if (image) out.images.push_back(std::move(f.cand));
        }
    });
    return out;
}

} // namespace kelvo
