#pragma once
// A content fingerprint of a thumbnail with a distance between two of them:
// near-identical shots (the same shot re-encoded, resized, slightly cropped or
// exposed, burst shots a moment apart) lie under 0.32; different photos,
// including other shots of the same kind of scene, lie above, and so do
// different pages of print and screens however alike their templates.
#include "platform/image/pixels/Bitmap.h"
#include "platform/image/print/PageText.h"

#include <memory>
#include <optional>

namespace kelvo::platform {

class FeaturePrint {
public:
    virtual ~FeaturePrint() = default;
    // A non-negative distance, small for similar images; nothing when the two
    // cannot be compared (a failure counts as no match).
    virtual std::optional<double> distance(const FeaturePrint& other) const = 0;
    // The distance as far as the two prints tell it without reading more of
    // either picture: `distance` may still set a pair under 0.32 apart (two
    // pages that read other words once more of them is read), never join
    // one. Cheap; by default the distance itself.
    virtual std::optional<double> quickDistance(const FeaturePrint& other) const { return distance(other); }
};

// The print of `thumbnail`, with what it says when it is a page of print and
// OCR read it, and whether it is a capture of a screen; null when none can be
// made. Thread-safe.
std::shared_ptr<const FeaturePrint> makeFeaturePrint(const Bitmap& thumbnail, PageText text = {}, bool screen = false);

} // namespace kelvo::platform
