#pragma once
// WebP thumbnails through libwebp, which scales while it decodes: a lossy
// picture is never held at full size; a lossless one is, by libwebp itself.
#include "platform/image/decode/DecodeBudget.h"
#include "platform/image/decode/ImageInput.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvo::platform::image {

// A WebP read whole (libwebp decodes from memory), its bytes and what their
// decode will need held from the decode budget.
struct WebPFile {
    DecodeBudget::Hold hold;
    std::vector<std::uint8_t> bytes;
};

// Nothing when the file is no still WebP or lies above kMaxPixels as libwebp
// reads it (checked on its first bytes, before the rest is read).
std::optional<WebPFile> readWebPFile(const ImageInput& input);

// RGB as stored, longer side at most `maxPixelSize`; nothing for a corrupt file.
std::optional<cv::Mat> decodeWebPThumbnail(const WebPFile& file, int maxPixelSize);

} // namespace kelvo::platform::image
