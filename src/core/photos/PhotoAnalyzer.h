#pragma once
// The Smart Scan's "Photos" step: looks at the walk's pictures and sorts them
// into the five photo findings (similar shots, screenshots, receipts, memes,
// blurry shots). Made for one scan; reads that scan's progress and cancel
// flag, and reaches the pictures through the image services it is given.
//
// Threads: the pictures are analysed on many threads at once, each into its
// own slot, and collected in input order, so the result does not depend on
// the number of threads; the sorting runs on the calling thread alone. No
// exception leaves an analysis: a picture that cannot be read drops out, one
// whose analysis throws stays in play without a print or labels.
#include "core/model/Finding.h"
#include "core/model/ScanFlag.h"
#include "core/model/ScanProgress.h"
#include "core/photos/PhotoInfo.h"
#include "core/scanner/Cand.h"
#include "platform/image/pixels/Bitmap.h"
#include "platform/image/ImageServices.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvo {

class PhotoAnalyzer {
public:
    // `services` must not be null; `threads` 0: one per core. `home` places
    // the Downloads folder for the keeper of equal shots (the duplicate
    // finder's rule).
    PhotoAnalyzer(ScanProgress& progress, const ScanFlag& flag,
                  std::shared_ptr<const platform::ImageServices> services, unsigned threads = 0,
                  std::string home = {})
        : progress_(progress), flag_(flag), services_(std::move(services)), threads_(threads),
          home_(std::move(home)) {}

    // Either nothing (no pictures, a cancelled scan, also one cancelled after
    // every picture was analysed) or the five photo findings in the order
    // photoDuplicates, screenshots, receipts, memes, blurry, each possibly
    // without items.
    std::vector<Finding> run(const std::vector<Cand>& images);

    // Every picture analysed, side by side; those that gave nothing (or were
    // not reached for a cancel) left out, the rest in input order. Each
    // analysis counts its picture on the progress.
    std::vector<PhotoInfo> analyzeAll(const std::vector<Cand>& images);

    // Nothing when the picture cannot be opened or thumbnailed.
    std::optional<PhotoInfo> analyze(const Cand& cand) const;

    // Sharpness of a thumbnail: the variance of the Laplacian of a grey copy
    // at most 256 pixels on its longer side (never enlarged, at least 8 by 8).
    static double laplacianVariance(const platform::Bitmap& image);

private:
    ScanProgress& progress_;
    const ScanFlag& flag_;
    const std::shared_ptr<const platform::ImageServices> services_;
    const unsigned threads_;
    const std::string home_;
};

} // namespace kelvo
