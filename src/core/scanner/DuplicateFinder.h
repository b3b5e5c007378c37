#pragma once
// The duplicate finder: files with exactly the same content among the walk's
// candidates. Narrowed cheaply by size, then by a hash of the first and last
// 64 KiB, and confirmed by SHA-256 of the whole content. Of each set of
// identical files one copy is kept and the others are offered for removal.
//
// Hashing runs on several threads; the result does not depend on how many:
// every file's hash is kept by its place in the input, and the sets are formed
// afterwards on the calling thread in one canonical order (size groups in the
// order of their first member in the input, lists in the order of their first
// member within a group).
#include "core/model/Finding.h"
#include "core/model/ScanFlag.h"
#include "core/model/ScanProgress.h"
#include "core/scanner/Cand.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kelvo {

// At most this many items are reported, the largest.
inline constexpr std::size_t maxDuplicateItems = 2000;

// One set of identical files: the kept copy first, then the copies to remove
// in the order they are offered.
struct DuplicateSet {
    std::vector<Cand> files;
};

// Every set of identical files among `cands`. A path given twice counts once;
// several names of one file (hard links) count once, under the first name in
// input order; a file that cannot be opened or read whole, or is not a regular
// file, takes no part. `home` places the Downloads folder for the keeper rule.
// The cancel flag is read before each size group and before every 1 MiB read;
// once it is set, the sets completed so far are returned. Sets are in the
// canonical order above; `threads` 0 means one per core.
std::vector<DuplicateSet> findDuplicateSets(const std::vector<Cand>& cands, const std::string& home,
                                            ScanProgress& progress, const ScanFlag& flag,
                                            unsigned threads = 0);

// The Smart Scan step: always one Finding of kind `duplicates`, whose items are
// the copies to remove (largest first, at most 2,000), each noting the copy kept.
std::vector<Finding> findDuplicates(const std::vector<Cand>& cands, const std::string& home,
                                    ScanProgress& progress, const ScanFlag& flag, unsigned threads = 0);

// Orders the members of one set: a file outside the Downloads folder before one
// inside it, then the shorter path (in characters: UTF-8 code points, each
// invalid byte counting one), then the older file; otherwise input order. The
// first is kept.
void orderKeeperFirst(std::vector<Cand>& set, const std::string& home);

// True when that order puts `a` strictly before `b`: of two copies, `a` is
// the one kept. The photo analyser's last tie-break, so that byte-identical
// copies keep the same copy in both findings.
bool keptBefore(const Cand& a, const Cand& b, const std::string& home);

} // namespace kelvo
