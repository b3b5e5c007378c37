#pragma once
// The verdict of each finding kind: a rating and the one-line reason shown with it.
#include "core/model/FindingKind.h"
#include "core/model/Rating.h"

#include <map>
#include <string_view>

namespace kelvo::Rater {

struct KindRule {
    Rating rating;
    std::string_view reason;
};

// One row per kind (24), built once on first use; read-only afterwards.
const std::map<FindingKind, KindRule>& rules();

// A kind's row, or review with "Check before cleaning." for a kind without one.
KindRule ruleFor(FindingKind kind);

// The reason of a finding whose every item is rated keep.
inline constexpr std::string_view allKeepReason = "Every item here looks important.";

} // namespace kelvo::Rater
