#pragma once
// The labelling of one picture from its thumbnail, with the full image read
// again at a larger size only when OCR needs it; the reader is handed in so
// the picture need not be a file.
#include "platform/image/pixels/Bitmap.h"
#include "platform/image/ImageFile.h"
#include "platform/image/labels/ImageLabels.h"
#include "platform/image/labels/PictureEvidence.h"

#include <functional>
#include <optional>
#include <vector>

namespace kelvo::platform::labels {

// Reads the picture again, upright, with its longer side at most the given size.
using LargerReader = std::function<std::optional<Bitmap>(int maxPixelSize)>;

// The evidence of `thumbnail`, OCR included where the cheap tests call for it.
PictureEvidence gatherEvidence(const Bitmap& thumbnail, const ImageProperties& properties,
                               const LargerReader& readLarger);

std::vector<Classification> classifyPicture(const Bitmap& thumbnail, const ImageProperties& properties,
                                            const LargerReader& readLarger);
// The labels with the words read on a page of print.
ImageReading readAndClassify(const Bitmap& thumbnail, const ImageProperties& properties,
                             const LargerReader& readLarger);

} // namespace kelvo::platform::labels
