#include "platform/image/ImageLabels.h"

namespace kelvo::platform {

// Not built yet: no labels.
std::vector<Classification> classifyImage(const std::string&, const Bitmap&, const ImageProperties&) { return {}; }

} // namespace kelvo::platform
