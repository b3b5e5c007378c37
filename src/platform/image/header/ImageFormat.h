#pragma once
// The picture type of a file, told by the signature at its start and never by
// its name: a text or archive named .jpg is no image, a PNG named .jpg is a PNG.
#include "platform/image/header/ImageBytes.h"

#include <optional>

namespace kelvo::platform::image {

enum class ImageFormat { Jpeg, Png, Gif, Bmp, Tiff, WebP, Heif };

// `head` is the file's first bytes (64 are enough); nothing for any other content.
std::optional<ImageFormat> sniffImageFormat(Bytes head);

} // namespace kelvo::platform::image
