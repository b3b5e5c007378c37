#include "platform/image/ImageServices.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/core/utils/logger.hpp>

#include <malloc.h>

namespace kelvo::platform {

namespace {

class SystemImageServices final : public ImageServices {
public:
    std::optional<Picture> read(const std::string& path, int maxPixelSize) const override {
        return readPicture(path, maxPixelSize);
    }
    ImageObservations observe(const std::string& path, const Bitmap& thumbnail,
                              const ImageProperties& properties) const override {
        // The print knows what a page of print says: the labels read it anyway.
        ImageReading reading = readAndClassifyImage(path, thumbnail, properties);
        return {makeFeaturePrint(thumbnail, std::move(reading.text), reading.screen), std::move(reading.labels)};
    }
};

} // namespace

// A picture's decode needs buffers of many megabytes for a moment, on every
// analysing thread at once. glibc would soon serve such sizes from each
// thread's own heap and keep them there once freed, so the process would hold
// the largest decode of every thread for good. Above this size they are always
// mapped afresh and given back when freed.
constexpr int kMappedAllocation = 4 << 20;
// Pictures are analysed on many threads at once already; OpenCV's own pool
// would only wake its workers for each small call on a thumbnail and let them
// spin and yield (a tenth of the processor time on camera photos).
// OpenCV logs to stderr what it cannot read or load; a picture that cannot be
// read is simply left out, so it says nothing.

std::shared_ptr<const ImageServices> systemImageServices() {
    static const auto services = [] {
        ::mallopt(M_MMAP_THRESHOLD, kMappedAllocation);
        cv::setNumThreads(0);  // every OpenCV call runs on its caller's thread
        cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
        return std::make_shared<const SystemImageServices>();
    }();
    return services;
}

} // namespace kelvo::platform
