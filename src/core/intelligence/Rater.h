#pragma once
// The rating rules: every finding of a scan gets its verdict (safe, review or
// keep) with a reason, and single items a verdict and note of their own where
// their location, name or type says more than their finding's kind.
//
// Pure apart from one process-wide cache of word-vector verdicts behind its own
// lock; any thread, many at once. The scan flow calls `rate` off the main thread.
#include "core/intelligence/TextServices.h"
#include "core/model/Finding.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::Rater {

// The same findings, in the same order, with each finding's rating and reason
// and its items' ratings and notes set by the rules. Nothing else changes.
std::vector<Finding> rate(std::vector<Finding> findings);
std::vector<Finding> rate(std::vector<Finding> findings, const TextServices& text);

// Whether a file name (last path component, extension included) suggests an
// important document.
bool isSensitiveName(std::string_view name);
bool isSensitiveName(std::string_view name, const TextServices& text);

// The name as the test reads it: extension dropped, "_", "-" and "." made
// spaces, camel case split ("MyTaxReturn" -> "My Tax Return"), lowercased.
std::string normalisedName(std::string_view name);

// The system's English word vectors, opened on first use; null when the data
// is missing, and then the word-vector test never passes.
const platform::text::WordVectors* embedding();

// The token cache: word-vector verdicts for the life of the process, unbounded.
// Each read and each write holds the cache's lock for that one access only.
void store(const std::string& token, bool verdict);
std::optional<bool> cachedVerdict(const std::string& token);

} // namespace kelvo::Rater
