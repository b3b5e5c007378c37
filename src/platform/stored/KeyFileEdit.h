#pragma once
// Changing a few keys of a desktop entry's text while every other line stays
// as it was written: comments, other groups, other keys, their translations
// and their order. Kelvo changes only the keys it needs in a file the user
// may have edited.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::platform {

struct KeyChange {
    std::string key;                   // without a locale
    std::optional<std::string> value;  // as written in the file (escaped); nothing removes the key
};

// The text with `changes` made in `group`. A key that is there changes on
// its first line and its repeats go; a key that is not is added after the
// group's last line; a missing group is added at the end of the text.
std::string withKeysChanged(std::string_view text, std::string_view group, const std::vector<KeyChange>& changes);

} // namespace kelvo::platform
