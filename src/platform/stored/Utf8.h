#pragma once
// Whether bytes are valid UTF-8: strict, so no overlong forms, no surrogates
// and nothing past U+10FFFF (text a tool printed, a path to be written where
// only UTF-8 is allowed).
#include <string_view>

namespace kelvo::platform {

bool isValidUtf8(std::string_view s);

} // namespace kelvo::platform
