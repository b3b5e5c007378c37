#pragma once
// A thumbnail averaged down to a small square grid of cells, the one pass over
// its pixels that a feature print needs; every cue is read from the grid.
#include "platform/image/pixels/Bitmap.h"

#include <vector>

namespace kelvo::platform {

constexpr int GridSize = 32;

// GridSize x GridSize mean colours of `image` (stretched to a square), rows
// top to bottom, each cell red, green, blue from 0 to 1; a grey image gives
// three equal values. Images smaller than the grid repeat pixels. `image`
// must be well formed (1 or 3 channels, enough pixels).
std::vector<float> cellMeans(const Bitmap& image);

} // namespace kelvo::platform
