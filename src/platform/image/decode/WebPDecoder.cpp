#include "platform/image/decode/WebPDecoder.h"

#include "platform/image/decode/ImageLimits.h"
#include "platform/image/pixels/Resample.h"

#include <webp/decode.h>

#include <algorithm>

namespace kelvo::platform::image {

namespace {

// The chunks before the picture's own (VP8X, an ICC profile) lie in these.
constexpr std::size_t kHeadBytes = 64 * 1024;
// libwebp's largest canvas side is 16,383 pixels: its files fit here.
constexpr std::uint64_t kMaxFileBytes = 1ull << 30;

} // namespace

std::optional<WebPFile> readWebPFile(const ImageInput& input) {
    if (input.size() > kMaxFileBytes) return std::nullopt;
    WebPBitstreamFeatures features {};
    {
        const std::vector<std::uint8_t> head = input.read(0, kHeadBytes);
        if (WebPGetFeatures(head.data(), head.size(), &features) != VP8_STATUS_OK) return std::nullopt;
    }
    if (features.has_animation || !withinPixelLimit(std::uint64_t(std::max(features.width, 0)),
                                                    std::uint64_t(std::max(features.height, 0))))
        return std::nullopt;
    // Lossless pixels are decoded whole (4 bytes each) and an alpha plane too;
    // lossy rows are scaled as they come.
    const std::uint64_t pixels = std::uint64_t(features.width) * std::uint64_t(features.height);
    std::uint64_t bytes = kDecodeOverheadBytes + input.size() + std::uint64_t(features.width) * 4 * 32;
    if (features.format == 2) bytes += pixels * 4;
    else if (features.has_alpha) bytes += pixels;
    WebPFile file;
    file.hold = decodeBudget().reserve(bytes);
    auto all = input.readAll(kMaxFileBytes);
    if (!all) return std::nullopt;
    file.bytes = std::move(*all);
    return file;
}

std::optional<cv::Mat> decodeWebPThumbnail(const WebPFile& file, int maxPixelSize) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return std::nullopt;
    if (WebPGetFeatures(file.bytes.data(), file.bytes.size(), &config.input) != VP8_STATUS_OK) return std::nullopt;
    // The same view as when the file was first looked at: the bytes are the same.
    if (!withinPixelLimit(std::uint64_t(std::max(config.input.width, 0)), std::uint64_t(std::max(config.input.height, 0))))
        return std::nullopt;
    const cv::Size size(config.input.width, config.input.height);
    const cv::Size target = fitWithin(size, maxPixelSize);
    if (target != size) {
        config.options.use_scaling = 1;
        config.options.scaled_width = target.width;
        config.options.scaled_height = target.height;
    }
    config.output.colorspace = MODE_RGB;
    if (WebPDecode(file.bytes.data(), file.bytes.size(), &config) != VP8_STATUS_OK) {
        WebPFreeDecBuffer(&config.output);
        return std::nullopt;
    }
    const WebPRGBABuffer& rgb = config.output.u.RGBA;
    cv::Mat out = cv::Mat(config.output.height, config.output.width, CV_8UC3, rgb.rgba, std::size_t(rgb.stride)).clone();
    WebPFreeDecBuffer(&config.output);
    return out;
}

} // namespace kelvo::platform::image
