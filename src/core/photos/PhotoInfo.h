#pragma once
// What the photo analyser learns about one picture: the input of the sorting
// into the five photo findings.
#include "core/scanner/Cand.h"
#include "platform/image/print/FeaturePrint.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelvo {

struct PhotoInfo {
    Cand cand;
    std::shared_ptr<const platform::FeaturePrint> print;  // null when none was produced
    double sharpness = 0;                                 // variance of the Laplacian
    // Labels with confidence above 0.15, lower-cased, in the order produced.
    std::vector<std::pair<std::string, float>> labels;
    int width = 0;  // of the full image; 0 when its properties do not say
    int height = 0;
};

} // namespace kelvo
