#pragma once
// The user's preferred languages, most preferred first, as the locale
// environment gives them: the entries of LANGUAGE, then the first of LC_ALL,
// LC_MESSAGES and LANG that is set. Encoding and modifier are dropped
// ("fr_CA.UTF-8@euro" gives "fr_CA"); "C" and "POSIX" name no language.
#include <string>
#include <vector>

namespace kelvo::platform {

std::vector<std::string> preferredLanguages();

} // namespace kelvo::platform
