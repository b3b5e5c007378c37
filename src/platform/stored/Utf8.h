#pragma once
// Well-formed UTF-8, strictly: no overlong forms, no surrogates and nothing
// past U+10FFFF (text a tool printed, JSON strings, a path to be written where
// only UTF-8 is allowed).
#include <cstddef>
#include <string_view>

namespace kelvo::platform {

// Length of the well-formed sequence starting at s[i]; 0 if none.
std::size_t utf8Length(std::string_view s, std::size_t i);

bool isValidUtf8(std::string_view s);

} // namespace kelvo::platform
