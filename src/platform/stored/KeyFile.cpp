#include "platform/stored/KeyFile.h"

#include "platform/files/RegularFile.h"

#include <cstdlib>

namespace kelvo::platform {
namespace {

constexpr std::size_t kMaxKeyFileBytes = 1u << 20;

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string unescapeString(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        switch (v[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += v[i]; break;  // not an escape: kept as written
        }
    }
    return out;
}

// The logical lines of the text; a unit's trailing "\" joins the next line.
std::vector<std::string> logicalLines(std::string_view text, KeyFile::Syntax syntax) {
    std::vector<std::string> out;
    std::string pending;
    bool continuing = false;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (syntax == KeyFile::Syntax::systemdUnit) {
            std::string_view t = trimBlanks(line);
            if (continuing && (t.starts_with('#') || t.starts_with(';'))) continue;
            if (!t.empty() && t.back() == '\\') {
                pending.append(t.substr(0, t.size() - 1));
                pending += ' ';
                continuing = true;
                continue;
            }
            if (continuing) {
                pending.append(line);
                out.push_back(std::move(pending));
                pending.clear();
                continuing = false;
                continue;
            }
        }
        out.emplace_back(line);
    }
    if (continuing) out.push_back(std::move(pending));
    return out;
}

} // namespace

std::optional<KeyFile> KeyFile::parse(std::string_view text, Syntax syntax) {
    KeyFile file;
    std::vector<std::pair<std::string, std::string>>* group = nullptr;
    for (const std::string& raw : logicalLines(text, syntax)) {
        std::string_view line = trimBlanks(raw);
        if (line.empty() || line.front() == '#') continue;
        if (syntax == Syntax::systemdUnit && line.front() == ';') continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3) return std::nullopt;
            group = &file.groups_[std::string(line.substr(1, line.size() - 2))];
            continue;
        }
        std::size_t eq = line.find('=');
        if (group == nullptr || eq == std::string_view::npos) {
            if (group == nullptr) return std::nullopt;
            continue;  // a stray line inside a group is passed over
        }
        std::string key(trimBlanks(line.substr(0, eq)));
        std::string_view value = trimBlanks(line.substr(eq + 1));
        if (key.empty()) continue;
        if (syntax == Syntax::desktopEntry) {
            group->emplace_back(std::move(key), unescapeString(value));
        } else if (value.empty()) {
            std::erase_if(*group, [&](const auto& kv) { return kv.first == key; });
        } else {
            group->emplace_back(std::move(key), std::string(value));
        }
    }
    if (file.groups_.empty()) return std::nullopt;
    return file;
}

std::optional<KeyFile> KeyFile::readFile(const std::string& path, Syntax syntax) {
    auto text = readRegularFile(path, kMaxKeyFileBytes);
    if (!text) return std::nullopt;
    return parse(*text, syntax);
}

std::optional<std::string> KeyFile::value(std::string_view group, std::string_view key) const {
    auto g = groups_.find(group);
    if (g == groups_.end()) return std::nullopt;
    for (const auto& [k, v] : g->second)
        if (k == key) return v;
    return std::nullopt;
}

std::vector<std::string> KeyFile::values(std::string_view group, std::string_view key) const {
    std::vector<std::string> out;
    auto g = groups_.find(group);
    if (g == groups_.end()) return out;
    for (const auto& [k, v] : g->second)
        if (k == key) out.push_back(v);
    return out;
}

std::optional<std::string> KeyFile::localized(std::string_view group, std::string_view key,
                                              const std::vector<std::string>& locales) const {
    for (const std::string& locale : locales) {
        std::string full = std::string(key) + "[" + locale + "]";
        if (auto v = value(group, full)) return v;
    }
    return value(group, key);
}

bool KeyFile::flag(std::string_view group, std::string_view key) const {
    auto v = value(group, key);
    return v && *v == "true";
}

bool KeyFile::hasGroup(std::string_view group) const { return groups_.find(group) != groups_.end(); }

std::vector<std::string> localeCandidates(std::string_view name) {
    if (name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.")) return {};
    std::string_view modifier;
    if (std::size_t at = name.find('@'); at != std::string_view::npos) {
        modifier = name.substr(at);  // with its "@"
        name = name.substr(0, at);
    }
    if (std::size_t dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    std::string_view lang = name;
    std::string_view country;
    if (std::size_t us = name.find('_'); us != std::string_view::npos) {
        lang = name.substr(0, us);
        country = name.substr(us);  // with its "_"
    }
    if (lang.empty()) return {};
    std::vector<std::string> out;
    auto add = [&](std::string s) {
        for (const auto& o : out)
            if (o == s) return;
        out.push_back(std::move(s));
    };
    if (!country.empty() && !modifier.empty()) add(std::string(lang) + std::string(country) + std::string(modifier));
    if (!country.empty()) add(std::string(lang) + std::string(country));
    if (!modifier.empty()) add(std::string(lang) + std::string(modifier));
    add(std::string(lang));
    return out;
}

std::vector<std::string> userLocaleCandidates() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != '\0') return localeCandidates(v);
    }
    return {};
}

std::optional<std::vector<std::string>> splitExec(std::string_view exec) {
    std::vector<std::string> args;
    std::string current;
    bool inArg = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size() &&
                (exec[i + 1] == '"' || exec[i + 1] == '`' || exec[i + 1] == '$' || exec[i + 1] == '\\')) {
                current += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
                current += '%';
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inArg) args.push_back(std::move(current));
            current.clear();
            inArg = false;
            continue;
        }
        inArg = true;
        if (c == '"') {
            quoted = true;
        } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            current += '%';
            ++i;
        } else {
            current += c;
        }
    }
    if (quoted) return std::nullopt;
    if (inArg) args.push_back(std::move(current));
    return args;
}

std::string execArgumentForFile(std::string_view argument) {
    static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`%";
    bool needsQuotes = argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
    std::string exec;
    if (needsQuotes) exec += '"';
    for (char c : argument) {
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) exec += '\\';
        if (c == '%') exec += '%';  // a literal percent sign is written "%%"
        exec += c;
    }
    if (needsQuotes) exec += '"';
    // The file format's own escapes come on top of the Exec quoting.
    std::string out;
    for (char c : exec) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    return out;
}

} // namespace kelvo::platform
