#pragma once
// Locations that say more about an item than its finding's kind: six substrings
// of an absolute path, tried in order, each with the item's rating and note.
#include "core/model/Rating.h"

#include <array>
#include <string_view>

namespace kelvo::Rater {

struct PathRule {
    std::string_view substring;  // plain, case-sensitive, anywhere in the path
    Rating rating;
    std::string_view note;
};

extern const std::array<PathRule, 6> pathRules;

// The first rule in table order whose substring occurs in `path` (not the
// first match by position), or nullptr.
const PathRule* matchPathRule(std::string_view path);

} // namespace kelvo::Rater
