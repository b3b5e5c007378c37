#include "core/photos/PhotoAnalyzer.h"

#include "core/photos/PhotoFindings.h"
#include "core/photos/Sharpness.h"
#include "core/scanner/StepPool.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

namespace kelvo {
namespace {

// The analysis services see at most this size; the cost per picture stays
// nearly independent of its resolution.
constexpr int kThumbnailSize = 512;
constexpr int kSharpnessSize = 256;
constexpr int kSharpnessMin = 8;
// Labels at or under this confidence are noise.
constexpr float kLabelFloor = 0.15f;

} // namespace

std::vector<Finding> PhotoAnalyzer::run(const std::vector<Cand>& images) {
    if (images.empty() || flag_.cancelled()) return {};
    std::vector<PhotoInfo> infos = analyzeAll(images);
    if (flag_.cancelled()) return {};
    return photoFindings(infos, home_, threads_);
}

std::vector<PhotoInfo> PhotoAnalyzer::analyzeAll(const std::vector<Cand>& images) {
    // One slot per picture, each written by one job only: no lock needed.
    std::vector<std::optional<PhotoInfo>> slots(images.size());
    std::vector<std::function<void()>> jobs;
    jobs.reserve(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        jobs.push_back([&, i]() noexcept {
            if (flag_.cancelled()) return;
            try {
                progress_.tick(images[i].path);
                slots[i] = analyze(images[i]);
            } catch (...) {
                slots[i].reset();
            }
        });
    }
    runJobs(jobs, threads_ ? threads_ : std::max(1u, std::thread::hardware_concurrency()));

    std::vector<PhotoInfo> infos;
    for (auto& s : slots)
        if (s) infos.push_back(std::move(*s));
    return infos;
}

std::optional<PhotoInfo> PhotoAnalyzer::analyze(const Cand& cand) const {
    std::optional<platform::Picture> picture = services_->read(cand.path, kThumbnailSize);
    if (!picture || picture->thumbnail.empty()) return std::nullopt;
    const platform::ImageProperties& props = picture->properties;
    const platform::Bitmap& thumb = picture->thumbnail;
    // A failed analysis leaves the picture in play: without a print it is never
    // grouped, without labels only its name and sharpness can place it.
    platform::ImageObservations seen;
    try {
        seen = services_->observe(cand.path, thumb, props);
    } catch (...) {
        seen = {};
    }

    PhotoInfo info;
    info.cand = cand;
    info.print = std::move(seen.print);
    for (auto& c : seen.classifications)
        if (c.confidence > kLabelFloor) info.labels.emplace_back(platform::text::lowercased(c.identifier), c.confidence);
    info.sharpness = laplacianVariance(thumb);
    info.width = std::max(props.width, 0);
    info.height = std::max(props.height, 0);
    return info;
}

double PhotoAnalyzer::laplacianVariance(const platform::Bitmap& image) {
    const int W = image.width, H = image.height;
    const double scale = std::min(static_cast<double>(kSharpnessSize) / std::max({W, H, 1}), 1.0);
    const int w = std::max(static_cast<int>(std::floor(scale * W)), kSharpnessMin);
    const int h = std::max(static_cast<int>(std::floor(scale * H)), kSharpnessMin);
    return greyLaplacianVariance(platform::drawGrey(image, w, h));
}

} // namespace kelvo
