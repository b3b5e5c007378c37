/*
 * Turns an item's original path and deletion time into the text of an info file, and reads such
 * text back. Writing runs the path through the percent encoder and takes the date as a ready
 * string; reading walks the text line by line and decodes the path, but leaves the date as text
 * until parseDeletionDate is asked for it. The functions share no state of their own, and
 * malformed input yields an empty result rather than an exception.
 */
#include "platform/trash/TrashInfo.h"

namespace kelvo::platform {
namespace {

bool keptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

// Takes both letter cases, though the encoder writes only upper case; -1 tells percentDecode to
// leave the "%" as it is.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view trimmedLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

} // namespace

std::string percentEncodePath(std::string_view path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (char ch : path) {
        // Unsigned, so that a byte such as 0xC3 shifts to index 12 and gives "%C3"; a negative
        // char would index outside hex.
        auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: in "%41" i + 2 is 2, below the size 3, while a
        // final "%4" is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>((hi << 4) | lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string deletionDate(std::time_t when) {
    std::tm local{};
    // A time that cannot be converted gives an empty string.
    if (!localtime_r(&when, &local)) return {};
    char buf[32];
    std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return std::string(buf, n);
}

std::optional<std::time_t> parseDeletionDate(std::string_view date) {
    if (date.size() != 19 || date[4] != '-' || date[7] != '-' || date[10] != 'T' || date[13] != ':' ||
        date[16] != ':')
        return std::nullopt;
    // Gives -1 at the first non-digit, which stays negative after the subtractions below and so is
    // caught by the range test.
    auto number = [&](std::size_t at, std::size_t len) {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) {
            if (date[i] < '0' || date[i] > '9') return -1;
            v = v * 10 + (date[i] - '0');
        }
        return v;
    };
    std::tm local{};
    local.tm_year = number(0, 4) - 1900;
    local.tm_mon = number(5, 2) - 1;
    local.tm_mday = number(8, 2);
    local.tm_hour = number(11, 2);
    local.tm_min = number(14, 2);
    local.tm_sec = number(17, 2);
    // Year 0000 becomes -1900 and is refused, as is month 00, which becomes -1.
    if (local.tm_year < -1899 || local.tm_mon < 0 || local.tm_mday < 0 || local.tm_hour < 0 || local.tm_min < 0 ||
        local.tm_sec < 0)
        return std::nullopt;
    // Lets mktime work out whether daylight saving time applied at that moment.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return t;
}

std::string formatTrashInfo(std::string_view originalPath, std::string_view date) {
    std::string out = "[Trash Info]\nPath=";
    // Encoding turns a newline in a name into "%0A", so a path cannot end its line early or add a
    // key.
    out += percentEncodePath(originalPath);
    out += "\nDeletionDate=";
    out += date;
    out += '\n';
    return out;
}

std::optional<TrashInfo> parseTrashInfo(std::string_view text) {
    TrashInfo info;
    bool inGroup = false, seenGroup = false, hasPath = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trimmedLine(text.substr(0, end));
        // Without a final newline the last line is still read, and the emptied text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inGroup = line == "[Trash Info]";
            if (!seenGroup && !inGroup) return std::nullopt;  // another group first: not a trash info
            seenGroup = true;
            continue;
        }
        if (!seenGroup) return std::nullopt;
        if (!inGroup) continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        // The first Path wins; later ones are ignored, even if the first was empty.
        if (key == "Path" && !hasPath) {
            info.path = percentDecode(value);
            hasPath = true;
        } else if (key == "DeletionDate" && info.deletionDate.empty()) {
            info.deletionDate = std::string(value);
        }
    }
    if (!hasPath || info.path.empty()) return std::nullopt;
    return info;
}

} // namespace kelvo::platform
