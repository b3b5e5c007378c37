#pragma once
// The sharpness score's arithmetic on a grey buffer: the population variance
// of the 4-neighbour Laplacian over the interior pixels. Kept apart from the
// drawing so that it can be checked on exact pixel values.
#include "platform/image/pixels/Bitmap.h"

namespace kelvo {

// `grey` has one channel; a bitmap under 3 by 3 (no interior) or of another
// shape scores 0.
double greyLaplacianVariance(const platform::Bitmap& grey);

} // namespace kelvo
