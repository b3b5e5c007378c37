#pragma once
// One Smart Scan: ten named steps over fixed places and the home folder,
// returning the findings that have at least one item. Made fresh for every
// scan and never reused; the interface reaches its progress and cancel flag
// while it runs and after.
//
// Threads: run() blocks its caller (never the interface thread) while the
// seven fixed-location steps and the file-based group run side by side on a
// small bounded set of threads; the walk adds its own. Steps share only the
// progress and the flag, each behind its own lock. No exception leaves a
// step: one that throws gives no findings and still reaches done.
#include "core/model/FileEntry.h"
#include "core/model/Finding.h"
#include "core/model/ScanFlag.h"
#include "core/model/ScanOptions.h"
#include "core/model/ScanProgress.h"
#include "core/scanner/Cand.h"
#include "core/scanner/HomeWalk.h"
#include "platform/places/Profile.h"
#include "platform/places/ScanLocations.h"
#include "platform/image/ImageServices.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kelvo {

class ScanEngine {
public:
    // The ten step names in order: shown to the user and the keys of
    // ScanProgress::set. Steps 7 to 9 are driven together by fileBased().
    static const std::vector<std::string>& stepNames();
    // Lower-case file extensions that count as pictures.
    static const std::unordered_set<std::string>& imageExts();

    // `walkThreads` bounds the threads of the walk, the duplicate finder and
    // the photo analyser (0: one per core); the results do not depend on it.
    // The photo analyser reaches the pictures through `images`.
    explicit ScanEngine(ScanOptions opts, unsigned walkThreads = 0,
                        std::shared_ptr<const platform::ImageServices> images = platform::systemImageServices());
    ScanEngine(const ScanEngine&) = delete;
    ScanEngine& operator=(const ScanEngine&) = delete;

    // Runs every step and returns the findings with items, in the order the
    // step groups finished (each group's findings in its own order). Never
    // reads the cancel flag itself: it waits for every step. Call once.
    std::vector<Finding> run();

    // Steps 7, 8 and 9, given their names in that order: the walk, then the
    // large-and-old, duplicate and photo analyses side by side.
    std::vector<Finding> fileBased(const std::vector<std::string>& names);

    // The step works; synchronous, any thread. Each returns all its findings,
    // in a fixed order, possibly without items.
    std::vector<Finding> cachesAndLogs();  // caches, logs
    std::vector<Finding> backups();        // iosBackups, softwareUpdates
    std::vector<Finding> developer();      // xcodeDerived, xcodeArchives, simulators, deviceSupport
    std::vector<Finding> packageCaches();  // homebrew, npm, pip, gradle
    std::vector<Finding> trashAndMail();   // trash, mailDownloads
    // One languagePacks finding, or nothing when the scan was cancelled meanwhile.
    std::vector<Finding> languagePacks();
    // One oldDownloads finding, or nothing when the download folder cannot be listed.
    std::vector<Finding> downloads();
    WalkResult walk();
    // Large files then old files, even when empty.
    std::vector<Finding> largeAndOld(const std::vector<Cand>& files, std::int64_t threshold);
    std::vector<Finding> duplicates(const std::vector<Cand>& cands);
    // The five photo findings, or nothing when there are no pictures or the scan was cancelled.
    std::vector<Finding> photos(const std::vector<Cand>& images);

    // The direct entries of a folder, each measured whole: those of at least
    // `minSize` bytes (and at least 1), largest first, at most `limit`.
    std::vector<FileEntry> children(const std::string& folder, std::int64_t minSize, int limit,
                                    const std::optional<std::string>& note, bool deletableOnly);
    // One folder or file as a whole: nothing when missing, protected or empty.
    std::vector<FileEntry> single(const std::string& path, const std::optional<std::string>& note);

    const ScanOptions& opts() const { return opts_; }
    ScanProgress& progress() { return progress_; }
    ScanFlag& flag() { return flag_; }
    const std::string& home() const { return home_; }

private:
    // The last-use dates of the download folder's entries, read at the start
    // of run() before any step reads (and so might touch) the files.
    struct DownloadUse {
        bool listed = false;
        std::string folder;  // the folder listed: the download folder, or the target it links to
        std::vector<std::pair<std::string, std::optional<Date>>> names;  // listing order
    };
    DownloadUse readDownloadUse() const;

    std::vector<Finding> fixedStep(platform::FixedStep step, const std::vector<FindingKind>& kinds);

    const ScanOptions opts_;
    const unsigned walkThreads_;
    const std::shared_ptr<const platform::ImageServices> images_;
    const platform::Profile& profile_;
    const std::string home_;
    ScanProgress progress_;
    ScanFlag flag_;
    std::optional<DownloadUse> downloadUse_;  // set by run() only
};

} // namespace kelvo
