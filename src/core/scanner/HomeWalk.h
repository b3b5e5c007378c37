#pragma once
// The one pass over the home folder that feeds the large-and-old, duplicate
// and photo analyses: every file of at least 1,000,000 bytes, and the pictures
// of the photo folders (at most 1,500).
//
// The folders are read on many threads; each folder's finds are gathered on
// its own and merged afterwards in one canonical order (top-level names
// sorted, then folders in a fixed pre-order), and the "first met" rules (one
// candidate per file however many names it has, the picture cap) are applied
// during that merge, so the lists do not depend on the number of threads.
#include "core/model/ScanFlag.h"
#include "core/model/ScanProgress.h"
#include "core/scanner/Cand.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

inline constexpr std::int64_t kFileCandidateMin = 1'000'000;
inline constexpr std::int64_t kImageCandidateMin = 20'000;
inline constexpr std::size_t kMaxImageCandidates = 1500;

struct WalkResult {
    std::vector<Cand> files;   // regular files of at least kFileCandidateMin bytes
    std::vector<Cand> images;  // pictures below the photo folders
};

// What the walk is told about the home folder; the engine fills it from the profile.
struct HomeWalkSetup {
    std::string home;
    std::vector<std::string> skippedNames;  // top-level names passed over, besides hidden ones
    std::vector<std::string> photoFolders;  // top-level names whose trees give pictures
    // The profile's folders protected only as themselves: entered all the
    // same, since what lies inside them is the user's.
    std::vector<std::string> protectedFolders;
    unsigned threads = 0;  // 0: one per core
};

// Walks the home folder. Top-level entries are not counted; every item below
// them that the walk meets (hidden items are never met) is counted once on
// `progress`. The cancel flag is read before each item; a cancelled walk
// returns what it gathered.
WalkResult walkHome(const HomeWalkSetup& setup, ScanProgress& progress, const ScanFlag& flag);

// True when the lower-cased extension of the file name is an image extension.
bool hasImageExtension(const std::string& name);

} // namespace kelvo
