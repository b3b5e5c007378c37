#include "platform/image/ImageFile.h"

namespace kelvo::platform {

// Not built yet: no file opens as an image.
std::optional<ImageProperties> readImageProperties(const std::string&) { return std::nullopt; }

std::optional<Bitmap> readThumbnail(const std::string&, int) { return std::nullopt; }

Bitmap drawGrey(const Bitmap&, int width, int height) {
    Bitmap out;
    if (width < 1 || height < 1) return out;
    out.width = width;
    out.height = height;
    out.channels = 1;
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return out;
}

} // namespace kelvo::platform
