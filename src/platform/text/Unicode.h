#pragma once
// Unicode character services over UTF-8 bytes: user-perceived characters, their
// case properties, lowercasing and digit tests. Stateless; any thread.
//
// Names are bytes as the kernel gives them: ill-formed UTF-8 is never an error;
// it reads as characters that are neither upper- nor lowercase and no digit.
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::platform::text {

// One user-perceived character (an extended grapheme cluster): its bytes and
// the case of its first code point.
struct Character {
    std::string_view bytes;
    bool uppercase = false;
    bool lowercase = false;
};

// The characters of `utf8`, in order; views into `utf8`.
std::vector<Character> characters(std::string_view utf8);
std::size_t characterCount(std::string_view utf8);

// Full Unicode lowercase mapping, locale-independent; ill-formed bytes are
// copied unchanged.
std::string lowercased(std::string_view utf8);

// True when any code point is a decimal digit (general category Nd).
bool containsDecimalDigit(std::string_view utf8);

} // namespace kelvo::platform::text
