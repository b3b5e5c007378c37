#pragma once
// Texts shown to the user that name the original platform (Mac, macOS,
// Finder, Apple, System Settings, Application Support) in the words of the
// profile in force. The mac profile keeps every text as it stands; the linux
// profile replaces those words from one table and leaves everything else alone.
#include "platform/places/Profile.h"

#include <string>
#include <string_view>

namespace kelvo::platform {

// `text` in the wording of `kind`. Replacements match whole words only
// ("Mac" in "Machine" stays) and are tried longest phrase first.
std::string localWording(std::string_view text, ProfileKind kind);
// The same for the current profile.
std::string localWording(std::string_view text);

} // namespace kelvo::platform
