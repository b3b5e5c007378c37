#pragma once
// The language code of a locale or localisation name: lower-cased, "_" read
// as "-", the first non-empty segment ("en_GB" and "EN" give "en", "zh-Hans-CN"
// gives "zh"); the whole lower-cased name when it has no segment.
#include <string>
#include <string_view>

namespace kelvo {

std::string languageCode(std::string_view name);

// Characters of UTF-8 text (a byte that is not valid UTF-8 counts as one).
std::size_t characterCount(std::string_view text);

} // namespace kelvo
