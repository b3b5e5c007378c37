#pragma once
// SHA-256 of file content for the duplicate finder: a cheap partial hash (the
// first and last 64 KiB) and the streamed hash of the whole content.
//
// Reading rules: a symbolic link is never followed and nothing but a regular
// file is read (a FIFO or device among the paths cannot hang or disturb
// anything); access times stay as they are where the kernel lets us; and the
// page cache is given back: pages our reading brought in are dropped again,
// pages that were cached before are left alone.
//
// Stateless; any thread, many at once. Blocks on the file system.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace kelvo::platform {

using Sha256 = std::array<std::uint8_t, 32>;

// Bytes hashed from each end by the partial hash.
inline constexpr std::int64_t partialSpan = 65536;
// The whole-content hash reads this much at a time, and asks about cancel before each.
inline constexpr std::size_t hashChunk = 1 << 20;

enum class HashStatus {
    ok,
    cannotOpen,  // missing, a symbolic link, no permission, or a path with a NUL byte
    notRegular,  // a folder, FIFO, socket or device
    readFailed,  // a read returned an error
    endedShort,  // fewer bytes than the length the file had when opened (or more)
    cancelled,
};

struct PartialHash {
    HashStatus status = HashStatus::cannotOpen;
    Sha256 digest{};
    // One file under several names (hard links) has one (device, inode).
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // Content length (st_size) when opened.
    std::int64_t length = 0;
};

struct FullHash {
    HashStatus status = HashStatus::cannotOpen;
    Sha256 digest{};
};

// SHA-256 of the first 64 KiB and, when the content is longer than 128 KiB, of
// the last 64 KiB after them (the whole content when it is shorter than 64 KiB).
// The tail is placed by the file's own length, not by its allocated size.
PartialHash partialHash(const std::string& path);

// SHA-256 of the whole content, read in 1 MiB chunks through one incremental
// hash, so memory stays bounded. `cancelled` (may be empty) is asked before
// every chunk. Anything but a complete read of exactly the length the file had
// when opened gives no digest.
FullHash fullHash(const std::string& path, const std::function<bool()>& cancelled = {});

} // namespace kelvo::platform
