/*
 * Opens a regular file and serves byte ranges from it by offset, clipped to the size recorded at
 * opening. The buffer-returning reads are built on one positioned read loop, and the descriptor is
 * closed by the last object to own it.
 */
#include "platform/image/decode/ImageInput.h"

#include "platform/files/RegularFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kelvo::platform::image {

std::optional<ImageInput> ImageInput::open(const std::string& path) {
    struct stat st {};
    const int fd = openRegularFile(path, st);
    if (fd < 0) return std::nullopt;
    return ImageInput(fd, static_cast<std::uint64_t>(st.st_size));
}

// A descriptor of -1 marks the moved-from object, so its destructor closes nothing.
ImageInput::ImageInput(ImageInput&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }

ImageInput::~ImageInput() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t ImageInput::readAt(std::uint64_t offset, std::uint8_t* out, std::size_t length) const {
    if (offset >= size_) return 0;
    // The check above keeps this subtraction from wrapping. In a 100-byte file, 20 bytes from
    // offset 90 become 10.
    if (length > size_ - offset) length = static_cast<std::size_t>(size_ - offset);
    std::size_t got = 0;
    while (got < length) {
        ssize_t n = ::pread(fd_, out + got, length - got, static_cast<off_t>(offset + got));
        // An interrupted call is retried; zero or another error ends the loop with what was read.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

std::vector<std::uint8_t> ImageInput::read(std::uint64_t offset, std::size_t length) const {
    std::vector<std::uint8_t> out(offset < size_ ? std::min<std::uint64_t>(length, size_ - offset) : 0);
    out.resize(readAt(offset, out.data(), out.size()));
    return out;
}

std::optional<std::vector<std::uint8_t>> ImageInput::readAll(std::uint64_t maxBytes) const {
    if (size_ > maxBytes) return std::nullopt;
    auto bytes = read(0, static_cast<std::size_t>(size_));
    // A short read fails here rather than passing for the whole file.
    if (bytes.size() != size_) return std::nullopt;
    return bytes;
}

} // namespace kelvo::platform::image
