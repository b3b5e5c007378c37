/*
 * Gives labels::readAndClassify a callback that reads the file's thumbnail at the size asked for;
 * classifyImage runs the same full reading and returns just its labels.
 */
#include "platform/image/labels/ImageLabels.h"

#include "platform/image/labels/PictureClassifier.h"

namespace kelvo::platform {

ImageReading readAndClassifyImage(const std::string& path, const Bitmap& thumbnail,
                                  const ImageProperties& properties) {
    // The path is captured by reference, so the callback must not be kept beyond this call.
    return labels::readAndClassify(thumbnail, properties, [&path](int maxPixelSize) {
        return path.empty() ? std::nullopt : readThumbnail(path, maxPixelSize);
    });
}

std::vector<Classification> classifyImage(const std::string& path, const Bitmap& thumbnail,
                                          const ImageProperties& properties) {
    return readAndClassifyImage(path, thumbnail, properties).labels;
}

} // namespace kelvo::platform
