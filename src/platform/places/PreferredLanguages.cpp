/*
 * Gathers locale names from the environment through one filter, add, which strips each name and
 * drops repeats, so a language keeps its first and most preferred position.
 */
#include "platform/places/PreferredLanguages.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace kelvo::platform {
namespace {

std::string_view env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

// "fr_CA.UTF-8@euro" -> "fr_CA"; "" for the C locale.
std::string languageOf(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    return std::string(locale);
}

void add(std::vector<std::string>& out, std::string_view locale) {
    std::string lang = languageOf(locale);
    if (!lang.empty() && std::find(out.begin(), out.end(), lang) == out.end()) out.push_back(lang);
}

} // namespace

std::vector<std::string> preferredLanguages() {
    std::vector<std::string> out;
    std::string_view list = env("LANGUAGE");
    while (!list.empty()) {
        auto colon = list.find(':');
        add(out, list.substr(0, colon));
        // Without a further colon the whole rest is removed, which ends the loop.
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (std::string_view v = env(var); !v.empty()) {
            add(out, v);
            // Stops at the first variable that is set, even if it adds nothing: with LC_ALL=C, a
            // LANG of fr_FR is not read.
            break;
        }
    }
    return out;
}

} // namespace kelvo::platform
