#pragma once
// Bounds-checked reads of big- and little-endian integers from a byte span,
// for the header and EXIF readers: a read past the end gives nothing instead
// of touching memory outside the file's bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kelvo::platform::image {

using Bytes = std::span<const std::uint8_t>;

inline std::optional<std::uint32_t> readUint(Bytes b, std::size_t at, std::size_t size, bool bigEndian) {
    if (at > b.size() || size > b.size() - at) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < size; ++i) {
        std::uint32_t byte = b[bigEndian ? at + i : at + size - 1 - i];
        v = (v << 8) | byte;
    }
    return v;
}

inline std::optional<std::uint32_t> be16(Bytes b, std::size_t at) { return readUint(b, at, 2, true); }
inline std::optional<std::uint32_t> be32(Bytes b, std::size_t at) { return readUint(b, at, 4, true); }
inline std::optional<std::uint32_t> le16(Bytes b, std::size_t at) { return readUint(b, at, 2, false); }
inline std::optional<std::uint32_t> le24(Bytes b, std::size_t at) { return readUint(b, at, 3, false); }
inline std::optional<std::uint32_t> le32(Bytes b, std::size_t at) { return readUint(b, at, 4, false); }

inline bool startsWith(Bytes b, std::size_t at, const char* text, std::size_t n) {
    if (at > b.size() || n > b.size() - at) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (b[at + i] != static_cast<std::uint8_t>(text[i])) return false;
    return true;
}

} // namespace kelvo::platform::image
