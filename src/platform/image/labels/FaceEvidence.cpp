#include "platform/image/labels/FaceEvidence.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace kelvo::platform::labels {

namespace {

// The "alt2" cascade: fewer false faces in texture than the default one.
cv::CascadeClassifier* threadCascade() {
    thread_local std::unique_ptr<cv::CascadeClassifier> cascade;
    thread_local bool tried = false;
    if (!tried) {
        tried = true;
        for (const char* folder : {"/usr/share/opencv4/haarcascades", "/usr/share/opencv/haarcascades",
                                   "/usr/local/share/opencv4/haarcascades"}) {
            const std::string path = std::string(folder) + "/haarcascade_frontalface_alt2.xml";
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0) continue;
            auto loaded = std::make_unique<cv::CascadeClassifier>();
            if (loaded->load(path)) {
                cascade = std::move(loaded);
                break;
            }
        }
    }
    return cascade.get();
}

} // namespace

std::vector<cv::Rect> findFaces(const cv::Mat& grey) {
    std::vector<cv::Rect> faces;
    if (grey.empty()) return faces;
    auto* cascade = threadCascade();
    if (!cascade) return faces;
    // A face worth the word "people" fills a visible part of the picture;
    // searching only such sizes also keeps the cost to a few milliseconds.
    const double scale = std::min(1.0, 256.0 / std::max(grey.cols, grey.rows));
    cv::Mat small, equalized;
    cv::resize(grey, small, {}, scale, scale, cv::INTER_AREA);
    cv::equalizeHist(small, equalized);
    const int minSide = std::max(20, std::min(small.cols, small.rows) / 10);
    cascade->detectMultiScale(equalized, faces, 1.2, 5, 0, {minSide, minSide});
    for (auto& face : faces)
        face = cv::Rect(int(face.x / scale), int(face.y / scale), int(face.width / scale), int(face.height / scale));
    return faces;
}

} // namespace kelvo::platform::labels
