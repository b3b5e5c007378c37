#include "platform/stored/Json.h"

#include "platform/stored/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelvo::platform {
namespace {

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr char hexDigits[] = "0123456789abcdef";

void appendEscape(std::string& out, unsigned prefix, unsigned char low) {
    out += "\\u";
    out.push_back(hexDigits[(prefix >> 4) & 0xF]);
    out.push_back(hexDigits[prefix & 0xF]);
    out.push_back(hexDigits[low >> 4]);
    out.push_back(hexDigits[low & 0xF]);
}

void writeString(std::string& out, std::string_view s) {
    out.push_back('"');
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            if (std::size_t n = utf8Length(s, i)) {
                out.append(s.substr(i, n));
                i += n;
            } else {
                appendEscape(out, 0xDC, c);  // a stray byte, as a lone low surrogate
                ++i;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) appendEscape(out, 0x00, c);
            else out.push_back(static_cast<char>(c));
        }
        ++i;
    }
    out.push_back('"');
}

void write(std::string& out, const JsonValue& v) {
    if (v.isNull()) {
        out += "null";
    } else if (const bool* b = v.asBool()) {
        out += *b ? "true" : "false";
    } else if (const std::int64_t* i = v.asInt()) {
        out += std::to_string(*i);
    } else if (const double* d = v.asDouble()) {
        if (!std::isfinite(*d)) {
            out += "null";
            return;
        }
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, *d);
        std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
        out += text;
        // Keep it a double when read back: "2000" would come back an integer.
        if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
    } else if (const std::string* s = v.asString()) {
        writeString(out, *s);
    } else if (const JsonValue::Array* a = v.asArray()) {
        out.push_back('[');
        for (std::size_t k = 0; k < a->size(); ++k) {
            if (k) out.push_back(',');
            write(out, (*a)[k]);
        }
        out.push_back(']');
    } else if (const JsonValue::Object* o = v.asObject()) {
        out.push_back('{');
        for (std::size_t k = 0; k < o->size(); ++k) {
            if (k) out.push_back(',');
            writeString(out, (*o)[k].first);
            out.push_back(':');
            write(out, (*o)[k].second);
        }
        out.push_back('}');
    }
}

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    std::optional<JsonValue> document() {
        skipSpace();
        std::optional<JsonValue> v = value(0);
        skipSpace();
        if (!v || i_ != s_.size()) return std::nullopt;
        return v;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;

    bool atEnd() const { return i_ >= s_.size(); }
    char peek() const { return atEnd() ? '\0' : s_[i_]; }
    void skipSpace() {
        while (!atEnd() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    bool literal(std::string_view word) {
        if (s_.substr(i_, word.size()) != word) return false;
        i_ += word.size();
        return true;
    }

    std::optional<JsonValue> value(int depth) {
        switch (peek()) {
        case 'n': if (literal("null")) return JsonValue(); return std::nullopt;
        case 't': if (literal("true")) return JsonValue(true); return std::nullopt;
        case 'f': if (literal("false")) return JsonValue(false); return std::nullopt;
        case '"': {
            std::optional<std::string> s = string();
            if (!s) return std::nullopt;
            return JsonValue(std::move(*s));
        }
        case '[': return array(depth + 1);
        case '{': return object(depth + 1);
        default: return number();
        }
    }

    std::optional<JsonValue> array(int depth) {
        if (depth > jsonMaxDepth) return std::nullopt;
        ++i_;  // '['
        JsonValue::Array items;
        skipSpace();
        if (peek() == ']') {
            ++i_;
            return JsonValue(std::move(items));
        }
        for (;;) {
            skipSpace();
            std::optional<JsonValue> v = value(depth);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
            skipSpace();
            if (peek() == ',') { ++i_; continue; }
            if (peek() == ']') { ++i_; return JsonValue(std::move(items)); }
            return std::nullopt;
        }
    }

    std::optional<JsonValue> object(int depth) {
        if (depth > jsonMaxDepth) return std::nullopt;
        ++i_;  // '{'
        JsonValue::Object members;
        skipSpace();
        if (peek() == '}') {
            ++i_;
            return JsonValue(std::move(members));
        }
        for (;;) {
            skipSpace();
            if (peek() != '"') return std::nullopt;
            std::optional<std::string> name = string();
            if (!name) return std::nullopt;
            skipSpace();
            if (peek() != ':') return std::nullopt;
            ++i_;
            skipSpace();
            std::optional<JsonValue> v = value(depth);
            if (!v) return std::nullopt;
            members.emplace_back(std::move(*name), std::move(*v));
            skipSpace();
            if (peek() == ',') { ++i_; continue; }
            if (peek() == '}') { ++i_; break; }
            return std::nullopt;
        }
        // Duplicate names would make "which one counts" a guess: refuse them.
        std::vector<std::string_view> names;
        names.reserve(members.size());
        for (const auto& m : members) names.push_back(m.first);
        std::sort(names.begin(), names.end());
        if (std::adjacent_find(names.begin(), names.end()) != names.end()) return std::nullopt;
        return JsonValue(std::move(members));
    }

    std::optional<std::uint32_t> hex4() {
        if (i_ + 4 > s_.size()) return std::nullopt;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = s_[i_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else return std::nullopt;
        }
        return v;
    }

    std::optional<std::string> string() {
        ++i_;  // '"'
        std::string out;
        for (;;) {
            if (atEnd()) return std::nullopt;
            const auto c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                ++i_;
                return out;
            }
            if (c < 0x20) return std::nullopt;
            if (c >= 0x80) {
                std::size_t n = utf8Length(s_, i_);
                if (!n) return std::nullopt;  // JSON text is UTF-8
                out.append(s_.substr(i_, n));
                i_ += n;
                continue;
            }
            ++i_;
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                continue;
            }
            if (atEnd()) return std::nullopt;
            switch (s_[i_++]) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                std::optional<std::uint32_t> cp = hex4();
                if (!cp) return std::nullopt;
                if (*cp >= 0xD800 && *cp <= 0xDBFF) {
                    if (!literal("\\u")) return std::nullopt;
                    std::optional<std::uint32_t> low = hex4();
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
                    appendUtf8(out, 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00));
                } else if (*cp >= 0xDC00 && *cp <= 0xDFFF) {
                    // Only the escaped stray bytes 80..FF have a meaning.
                    if (*cp < 0xDC80 || *cp > 0xDCFF) return std::nullopt;
                    out.push_back(static_cast<char>(*cp - 0xDC00));
                } else {
                    appendUtf8(out, *cp);
                }
                break;
            }
            default: return std::nullopt;
            }
        }
    }

    std::optional<JsonValue> number() {
        const std::size_t start = i_;
        auto digits = [&] {
            std::size_t from = i_;
            while (!atEnd() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
            return i_ - from;
        };
        if (peek() == '-') ++i_;
        if (peek() == '0') ++i_;
        else if (!digits()) return std::nullopt;
        bool integral = true;
        if (peek() == '.') {
            ++i_;
            if (!digits()) return std::nullopt;
            integral = false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++i_;
            if (peek() == '+' || peek() == '-') ++i_;
            if (!digits()) return std::nullopt;
            integral = false;
        }
        const char* first = s_.data() + start;
        const char* last = s_.data() + i_;
        if (integral) {
            std::int64_t v = 0;
            auto r = std::from_chars(first, last, v);
            if (r.ec == std::errc() && r.ptr == last) return JsonValue(v);
        }
        double d = 0;
        auto r = std::from_chars(first, last, d);
        if (r.ec != std::errc() || r.ptr != last || !std::isfinite(d)) return std::nullopt;
        return JsonValue(d);
    }
};

} // namespace

const JsonValue* JsonValue::find(std::string_view name) const {
    const Object* o = asObject();
    if (!o) return nullptr;
    for (const Member& m : *o)
        if (m.first == name) return &m.second;
    return nullptr;
}

std::optional<JsonValue> parseJson(std::string_view text) { return Parser(text).document(); }

std::string writeJson(const JsonValue& value) {
    std::string out;
    write(out, value);
    return out;
}

} // namespace kelvo::platform
