#pragma once
// The image services the photo analyser uses, behind one interface so that
// tests can put scripted images, prints and labels in their place.
#include "platform/image/pixels/Bitmap.h"
#include "platform/image/print/FeaturePrint.h"
#include "platform/image/ImageFile.h"
#include "platform/image/labels/ImageLabels.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::platform {

// What the analysis of one thumbnail produced; either part may be missing.
struct ImageObservations {
    std::shared_ptr<const FeaturePrint> print;
    std::vector<Classification> classifications;  // in the order produced, any confidence
};

class ImageServices {
public:
    virtual ~ImageServices() = default;
    // Both are called from many threads at once.
    // The picture's properties and thumbnail; nothing when it cannot be opened
    // as an image or no thumbnail can be made.
    virtual std::optional<Picture> read(const std::string& path, int maxPixelSize) const = 0;
    virtual ImageObservations observe(const std::string& path, const Bitmap& thumbnail,
                                      const ImageProperties& properties) const = 0;
};

// The real services: ImageFile, FeaturePrint and ImageLabels.
std::shared_ptr<const ImageServices> systemImageServices();

} // namespace kelvo::platform
