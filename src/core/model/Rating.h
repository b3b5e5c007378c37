#pragma once
// How safe an item is to remove: safe can go, review wants a look, keep should stay.
#include <optional>
#include <string_view>

namespace kelvo {

enum class Rating { safe, review, keep };

std::string_view rawValue(Rating r);
std::optional<Rating> ratingFromRaw(std::string_view raw);

} // namespace kelvo
