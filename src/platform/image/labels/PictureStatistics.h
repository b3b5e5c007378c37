#pragma once
// Cheap colour and edge statistics of a thumbnail: what tells a rendered
// screen or drawing (exact flat colours, few of them, long straight edges)
// from a camera's picture (noise everywhere, soft edges), and how much of it
// is bright, unsaturated paper.
#include <opencv2/core.hpp>

namespace kelvo::platform::labels {

struct PictureStatistics {
    double flatShare = 0;        // of 4x4 blocks whose pixels are all one colour
    double topColourShare = 0;   // of pixels in the 8 commonest colours (4 bits a channel)
    double straightEdges = 0;  // long horizontal and vertical edges, in image sides
    double paperShare = 0;       // of pixels bright and unsaturated
    double saturation = 0;       // mean, 0 to 1
};

// `rgb` is an 8-bit, 3-channel thumbnail and `grey` the same in grey, which
// the other cheap tests use too.
PictureStatistics measurePicture(const cv::Mat& rgb, const cv::Mat& grey);

} // namespace kelvo::platform::labels
