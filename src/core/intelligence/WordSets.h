#pragma once
// The words of the sensitive-name test: words that mark important paperwork,
// the anchors of its word-vector test, and that test's limits.
#include <array>
#include <string_view>
#include <unordered_set>

namespace kelvo::Rater {

// 33 lowercase words; built once on first use, read-only afterwards.
const std::unordered_set<std::string_view>& sensitiveWords();

// Compared in this order; the first one near enough decides.
inline constexpr std::array<std::string_view, 9> anchorWords{
    "invoice", "tax", "contract", "passport", "insurance", "mortgage", "agreement", "payroll", "medical",
};

// A token is near an anchor when its cosine distance is strictly below this.
inline constexpr double anchorDistanceThreshold = 0.62;
// Only the first tokens of a name are examined.
inline constexpr std::size_t maxNameTokens = 8;
// Shorter tokens, and tokens with a digit, never reach the word-vector test.
inline constexpr std::size_t minEmbeddingTokenLength = 5;

} // namespace kelvo::Rater
