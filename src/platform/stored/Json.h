#pragma once
// A small JSON value with a strict parser and a compact writer, for Kelvo's
// stored files. Strings are bytes: text that is not valid UTF-8 is written
// with the "surrogate escape" convention (each stray byte XX as \udcXX) and
// read back to the same bytes, so any path survives a round trip.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kelvo::platform {

class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;  // members in insertion order

    JsonValue() = default;  // null
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : v_(b) {}
    JsonValue(std::int64_t i) : v_(i) {}
    JsonValue(int i) : v_(static_cast<std::int64_t>(i)) {}
    JsonValue(double d) : v_(d) {}
    JsonValue(std::string s) : v_(std::move(s)) {}
    JsonValue(std::string_view s) : v_(std::string(s)) {}
    JsonValue(const char* s) : v_(std::string(s)) {}
    JsonValue(Array a) : v_(std::move(a)) {}
    JsonValue(Object o) : v_(std::move(o)) {}

    bool isNull() const { return std::holds_alternative<std::nullptr_t>(v_); }
    // Each gives nothing (nullptr) when the value has another type. An integer
    // is only what was written without fraction or exponent and fits 64 bits.
    const bool* asBool() const { return std::get_if<bool>(&v_); }
    const std::int64_t* asInt() const { return std::get_if<std::int64_t>(&v_); }
    const double* asDouble() const { return std::get_if<double>(&v_); }
    const std::string* asString() const { return std::get_if<std::string>(&v_); }
    const Array* asArray() const { return std::get_if<Array>(&v_); }
    const Object* asObject() const { return std::get_if<Object>(&v_); }

    // The member of an object with that name; nullptr when absent or not an object.
    const JsonValue* find(std::string_view name) const;

    bool operator==(const JsonValue&) const = default;

private:
    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Object> v_;
};

// Nesting deeper than this (arrays and objects) is refused.
inline constexpr int jsonMaxDepth = 512;

// Strict RFC 8259: one value, optional surrounding whitespace, UTF-8 text, no
// duplicate member names. A number with fraction or exponent, or an integer
// beyond 64 bits, is a double; one no double can hold is refused. Lone low
// surrogates \udc80..\udcff read as the bytes 80..FF; any other lone surrogate
// is refused. Nothing on any error.
std::optional<JsonValue> parseJson(std::string_view text);

// Compact: no whitespace, members in their order. Valid UTF-8 is written as
// is, control characters as \b \f \n \r \t or \u00xx, '"' and '\' escaped,
// "/" not; a non-finite double is written as null.
std::string writeJson(const JsonValue& value);

} // namespace kelvo::platform
