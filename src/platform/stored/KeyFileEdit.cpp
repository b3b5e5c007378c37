#include "platform/stored/KeyFileEdit.h"

#include <algorithm>

namespace kelvo::platform {
namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The key of a "Key=Value" line; "" for a comment, a group line or a blank one.
std::string_view keyOf(std::string_view line) {
    const std::string_view t = trimBlanks(line);
    if (t.empty() || t.front() == '#' || t.front() == '[') return {};
    const auto eq = t.find('=');
    return eq == std::string_view::npos ? std::string_view() : trimBlanks(t.substr(0, eq));
}

// "[name]" gives "name"; nothing for any other line.
std::optional<std::string_view> groupOf(std::string_view line) {
    const std::string_view t = trimBlanks(line);
    if (t.size() < 3 || t.front() != '[' || t.back() != ']') return std::nullopt;
    return t.substr(1, t.size() - 2);
}

std::string lineFor(const KeyChange& change) { return change.key + "=" + *change.value; }

} // namespace

std::string withKeysChanged(std::string_view text, std::string_view group, const std::vector<KeyChange>& changes) {
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto nl = text.find('\n', pos);
        const auto end = nl == std::string_view::npos ? text.size() : nl;
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    std::vector<bool> placed(changes.size(), false);
    std::vector<std::string> out;
    bool inGroup = false, seenGroup = false;
    std::size_t groupEnd = 0;  // where missing keys go: after the group's last line that is not blank
    auto addMissing = [&] {
        std::vector<std::string> added;
        for (std::size_t i = 0; i < changes.size(); ++i)
            if (!placed[i] && changes[i].value) added.push_back(lineFor(changes[i]));
        std::fill(placed.begin(), placed.end(), true);
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(groupEnd), added.begin(), added.end());
    };
    for (std::string& line : lines) {
        if (std::optional<std::string_view> name = groupOf(line)) {
            if (inGroup) addMissing();
            inGroup = *name == group;
            seenGroup = seenGroup || inGroup;
            out.push_back(std::move(line));
            if (inGroup) groupEnd = out.size();
            continue;
        }
        if (inGroup) {
            const std::string_view key = keyOf(line);
            const auto change = std::find_if(changes.begin(), changes.end(),
                                             [&](const KeyChange& c) { return !key.empty() && c.key == key; });
            if (change != changes.end()) {
                const auto i = static_cast<std::size_t>(change - changes.begin());
                if (!placed[i] && change->value) {
                    out.push_back(lineFor(*change));
                    groupEnd = out.size();
                }
                placed[i] = true;
                continue;
            }
            if (!trimBlanks(line).empty()) groupEnd = out.size() + 1;
        }
        out.push_back(std::move(line));
    }
    if (inGroup) addMissing();
    std::string result;
    for (const std::string& line : out) result += line + "\n";
    if (!seenGroup) {
        if (!result.empty() && result != "\n") result += "\n";
        result += "[" + std::string(group) + "]\n";
        for (std::size_t i = 0; i < changes.size(); ++i)
            if (changes[i].value) result += lineFor(changes[i]) + "\n";
    }
    return result;
}

} // namespace kelvo::platform
