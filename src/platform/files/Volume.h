#pragma once
// Capacity of the volume that holds a path (statvfs).
#include <cstdint>
#include <optional>
#include <string>

namespace kelvo::platform {

struct VolumeSpace {
    std::int64_t total = 0;  // f_blocks * f_frsize
    std::int64_t free = 0;   // f_bavail * f_frsize: what an unprivileged user may still write
    bool operator==(const VolumeSpace&) const = default;
};

// Nothing when the volume cannot be read. Products too large for 64 signed
// bits are held at the largest value.
std::optional<VolumeSpace> volumeSpace(const std::string& path);

// The same from raw statvfs fields; split out so the arithmetic can be tested.
VolumeSpace volumeSpaceOf(std::uint64_t blocks, std::uint64_t available, std::uint64_t fragmentSize);

} // namespace kelvo::platform
