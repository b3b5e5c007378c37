#pragma once
// The word tokenizer: splits text into words of letters and digits the way
// Unicode word boundaries (UAX #29) do, dropping spaces and punctuation.
// Stateless; any thread (each thread keeps its own break iterator).
#include <cstddef>
#include <string_view>
#include <vector>

namespace kelvo::platform::text {

// A word as a byte range of the text it came from.
struct WordRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const WordRange&) const = default;
};

// The words of `utf8`, in order. "tax return 2023" gives "tax", "return",
// "2023"; "w2" and "don't" stay one word each.
std::vector<WordRange> wordRanges(std::string_view utf8);
// The same words as views into `utf8`.
std::vector<std::string_view> words(std::string_view utf8);

} // namespace kelvo::platform::text
