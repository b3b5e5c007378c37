#pragma once
// A random (version 4) UUID; text form is upper-case 8-4-4-4-12.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    static Uuid random();
    // Accepts either case; anything but the 36-character form gives nothing.
    static std::optional<Uuid> parse(std::string_view text);
    std::string text() const;

    auto operator<=>(const Uuid&) const = default;
};

} // namespace kelvo
