#pragma once
// An image file opened for reading: only a regular file (see RegularFile.h: a
// FIFO or device named like a picture never hangs a worker, and reading a
// picture does not mark it opened), read by offset so that threads share nothing.
#include "platform/image/header/ImageBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::platform::image {

class ImageInput {
public:
    // Nothing when the path is missing, unreadable, a link or not a regular file.
    static std::optional<ImageInput> open(const std::string& path);

    ImageInput(ImageInput&& other) noexcept;
    ImageInput& operator=(ImageInput&&) = delete;
    ~ImageInput();

    int fd() const { return fd_; }
    std::uint64_t size() const { return size_; }

    // Up to `length` bytes from `offset` into `out`; the count read (fewer at
    // the end of the file or on a read error).
    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t length) const;
    // The same, as a new buffer.
    std::vector<std::uint8_t> read(std::uint64_t offset, std::size_t length) const;
    // The whole file, or nothing when it is larger than `maxBytes`.
    std::optional<std::vector<std::uint8_t>> readAll(std::uint64_t maxBytes) const;

private:
    ImageInput(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

} // namespace kelvo::platform::image
