/*
 * Drives a whole scan: run() reads the download dates first, then queues one job for the
 * file-based group and one for each fixed step, waits for them all and drops findings without
 * items. fileBased() walks the home folder once and hands the gathered candidates to three
 * analyses that run at the same time. Each step's work goes through runStep() and leaves its
 * findings in a sink, while progress_ and flag_ are shared between the threads.
 */
#include "core/scanner/ScanEngine.h"

#include "core/photos/PhotoAnalyzer.h"
#include "core/safety/Safety.h"
#include "core/scanner/DuplicateFinder.h"
#include "core/scanner/StepPool.h"

#include <algorithm>
#include <functional>

namespace kelvo {

const std::vector<std::string>& ScanEngine::stepNames() {
    // Positions matter: run() pairs the first seven with its table of step functions and passes
    // the last three to fileBased().
    static const std::vector<std::string> names{
        "Caches & logs",  "Backups & updates", "Developer tools",   "Package caches",  "Trash & mail",
        "Language packs", "Downloads",         "Large & old files", "Duplicate files", "Photos",
    };
    return names;
}

const std::unordered_set<std::string>& ScanEngine::imageExts() {
    static const std::unordered_set<std::string> exts{"jpg", "jpeg", "png",  "heic", "heif",
                                                      "tiff", "tif", "webp", "bmp",  "gif"};
    return exts;
}

// A null `images` falls back to the system's services.
ScanEngine::ScanEngine(ScanOptions opts, unsigned walkThreads, std::shared_ptr<const platform::ImageServices> images)
    : opts_(opts),
      walkThreads_(walkThreads),
      images_(images ? std::move(images) : platform::systemImageServices()),
      profile_(platform::currentProfile()),
      home_(Safety::home()) {}

std::vector<Finding> ScanEngine::run() {
    const auto& names = stepNames();
    progress_.setSteps(names);
    try {
        downloadUse_ = readDownloadUse();
    } catch (...) {
        downloadUse_.reset();  // the step then reads the folder itself
    }

    FindingSink sink;
    using Work = std::vector<Finding> (ScanEngine::*)();
    const Work fixed[] = {&ScanEngine::cachesAndLogs, &ScanEngine::backups,       &ScanEngine::developer,
                          &ScanEngine::packageCaches, &ScanEngine::trashAndMail,  &ScanEngine::languagePacks,
                          &ScanEngine::downloads};

    std::vector<std::function<void()>> jobs;
    // The file-based group is by far the longest: it takes a thread first.
    jobs.push_back([&] {
        try {
            sink.add(fileBased({names[7], names[8], names[9]}));
        } catch (...) {
            // fileBased() catches inside each of its steps; this is for its own bookkeeping
        }
    });
    for (std::size_t i = 0; i < std::size(fixed); ++i) {
        // The index is copied because the job runs after the loop has moved on; everything else
        // may be a reference, as runJobs() returns only when all jobs have finished.
        jobs.push_back([&, i] {
            sink.add(runStep(progress_, names[i], [&] { return (this->*fixed[i])(); }));
        });
    }
    runJobs(jobs, stepThreads());

    std::vector<Finding> result = sink.take();
    std::erase_if(result, [](const Finding& f) { return f.items.empty(); });
    return result;
}

std::vector<Finding> ScanEngine::fileBased(const std::vector<std::string>& names) {
    using State = ScanProgress::StepState;
    FindingSink sink;

    WalkResult found;
    try {
        // The walk runs outside runStep(), so its step is marked running here; runStep() later
        // marks it again and then done.
        progress_.set(names.at(0), State::running);
        found = walk();
    } catch (...) {
        // A failed walk leaves empty lists instead of ending the group, so the three analyses
        // still run and their steps reach done.
        found = {};
    }
    // The three analyses side by side. Their reads never mark a file opened
    // (O_NOATIME, where the kernel permits it), so the last-use dates the
    // large-and-old step reads are the same whichever reads first.
    const std::vector<std::function<void()>> analyses = {
        [&] { sink.add(runStep(progress_, names.at(0), [&] { return largeAndOld(found.files, opts_.largeThreshold); })); },
        [&] {
            sink.add(runStep(progress_, names.at(1), [&] {
                // The larger pictures are among the file candidates already.
                std::vector<Cand> cands = found.files;
                // A picture of 999,999 bytes is added here; one of 1,000,000 is not, as it would
                // then stand in the list twice.
                for (const Cand& c : found.images)
                    if (c.size < kFileCandidateMin) cands.push_back(c);
                return duplicates(cands);
            }));
        },
        [&] { sink.add(runStep(progress_, names.at(2), [&] { return photos(found.images); })); },
    };
    // One thread for each analysis; walkThreads_ separately bounds those the duplicate and photo
    // analyses use inside.
    runJobs(analyses, static_cast<unsigned>(analyses.size()));
    return sink.take();
}

WalkResult ScanEngine::walk() {
    HomeWalkSetup setup;
    setup.home = home_;
    setup.skippedNames = platform::walkSkippedNames();
    setup.photoFolders = platform::photoFolderNames(profile_, home_);
    setup.protectedFolders = profile_.protectedFolders();
    setup.threads = walkThreads_;
    return walkHome(setup, progress_, flag_);
}

std::vector<Finding> ScanEngine::duplicates(const std::vector<Cand>& cands) {
    return findDuplicates(cands, home_, progress_, flag_, walkThreads_);
}

std::vector<Finding> ScanEngine::photos(const std::vector<Cand>& images) {
    return PhotoAnalyzer(progress_, flag_, images_, walkThreads_, home_).run(images);
}

} // namespace kelvo
