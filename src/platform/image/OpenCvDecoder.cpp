#include "platform/image/OpenCvDecoder.h"

#include "platform/image/Resample.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace kelvo::platform::image {

std::optional<cv::Mat> decodeWithOpenCv(Bytes file, int maxPixelSize) {
    cv::Mat stored;
    try {
        // imdecode only reads the buffer; the const_cast satisfies its signature.
        cv::Mat buffer(1, static_cast<int>(file.size()), CV_8UC1, const_cast<std::uint8_t*>(file.data()));
        stored = cv::imdecode(buffer, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
        if (stored.empty()) return std::nullopt;
        // Shrink first: the colour swap then touches only the small image.
        cv::Mat small = resampleTo(stored, fitWithin(stored.size(), maxPixelSize));
        cv::Mat rgb;
        cv::cvtColor(small, rgb, cv::COLOR_BGR2RGB);
        return rgb;
    } catch (const cv::Exception&) {
        return std::nullopt;
    }
}

} // namespace kelvo::platform::image
