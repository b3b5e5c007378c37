#include "platform/image/FeaturePrint.h"

namespace kelvo::platform {

// Not built yet: no print is made.
std::shared_ptr<const FeaturePrint> makeFeaturePrint(const Bitmap&) { return nullptr; }

} // namespace kelvo::platform
