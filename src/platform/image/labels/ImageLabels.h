#pragma once
// Classification labels of a picture with confidences from 0 to 1, from
// evidence a reader can check: text found by OCR, faces, colour and edge
// statistics and the file's metadata. The words the photo analyser tests can
// occur among them: "screenshot", "receipt", "invoice", "document", "paper",
// "text", "meme", "cartoon", "illustration", "comic", "poster", "people".
#include "platform/image/pixels/Bitmap.h"
#include "platform/image/ImageFile.h"
#include "platform/image/print/PageText.h"

#include <string>
#include <vector>

namespace kelvo::platform {

struct Classification {
    std::string identifier;
    float confidence = 0;  // 0 to 1
    bool operator==(const Classification&) const = default;
};

// The labels of a picture, the words read on it when it is a page of print,
// and whether it is a capture of a screen.
struct ImageReading {
    std::vector<Classification> labels;
    PageText text;
    bool screen = false;
};

// Labels of the picture at `path`, whose upright thumbnail and header
// properties are given; the costly steps (OCR) may read the file again at a
// larger size when a cheap test says text is likely. Thread-safe.
std::vector<Classification> classifyImage(const std::string& path, const Bitmap& thumbnail,
                                          const ImageProperties& properties);
// The same labels with the page's words.
ImageReading readAndClassifyImage(const std::string& path, const Bitmap& thumbnail,
                                  const ImageProperties& properties);

} // namespace kelvo::platform
