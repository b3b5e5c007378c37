#pragma once
// Decoded pixels in memory: 8 bits a channel, rows packed without padding.
// One channel is grey; three are red, green, blue in that order.
#include <cstdint>
#include <vector>

namespace kelvo::platform {

struct Bitmap {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 (grey) or 3 (RGB)
    std::vector<std::uint8_t> pixels;  // width * height * channels bytes

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    const std::uint8_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width * channels; }
};

} // namespace kelvo::platform
