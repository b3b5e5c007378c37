#include "platform/image/ImageServices.h"

namespace kelvo::platform {

namespace {

class SystemImageServices final : public ImageServices {
public:
    std::optional<ImageProperties> open(const std::string& path) const override { return readImageProperties(path); }
    std::optional<Bitmap> thumbnail(const std::string& path, int maxPixelSize) const override {
        return readThumbnail(path, maxPixelSize);
    }
    ImageObservations observe(const std::string& path, const Bitmap& thumbnail,
                              const ImageProperties& properties) const override {
        return {makeFeaturePrint(thumbnail), classifyImage(path, thumbnail, properties)};
    }
};

} // namespace

std::shared_ptr<const ImageServices> systemImageServices() {
    static const auto services = std::make_shared<const SystemImageServices>();
    return services;
}

} // namespace kelvo::platform
