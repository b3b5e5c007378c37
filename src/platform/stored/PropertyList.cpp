/*
 * Files the members of a property list's top-level dictionary into C++ containers by the type of
 * their value. The file functions read the bytes and pass them to the byte functions, so all
 * parsing happens in plistDictionary. The libplist tree lives only during that call, and what is
 * returned holds copies.
 */
#include "platform/stored/PropertyList.h"

#include "platform/files/RegularFile.h"

#include <plist/plist.h>

#include <sys/stat.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace kelvo::platform {
namespace {

// 4,194,304 bytes, well within 32 bits, so the cast of the size for libplist loses nothing.
constexpr std::size_t kMaxPlistBytes = 4u << 20;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

struct CharsFree {
    void operator()(char* p) const { std::free(p); }
};
using Chars = std::unique_ptr<char, CharsFree>;

// The node is borrowed from its tree, but the characters are allocated for the caller, so they are
// freed here once copied. A null node or another type gives nothing, which is distinct from an
// empty string.
std::optional<std::string> stringOf(plist_t node) {
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    char* raw = nullptr;
    plist_get_string_val(node, &raw);
    Chars owned(raw);
    return raw ? std::string(raw) : std::string();
}

// One element of another type rejects the whole array: ["a", 1] gives nothing, not ["a"]. An empty
// array gives an empty list.
std::optional<std::vector<std::string>> stringListOf(plist_t node) {
    if (node == nullptr || plist_get_node_type(node) != PLIST_ARRAY) return std::nullopt;
    std::vector<std::string> out;
    const uint32_t n = plist_array_get_size(node);
    for (uint32_t i = 0; i < n; ++i) {
        auto s = stringOf(plist_array_get_item(node, i));
        if (!s) return std::nullopt;
        out.push_back(std::move(*s));
    }
    return out;
}

} // namespace

const std::string* PlistDictionary::string(const std::string& key) const {
    auto it = strings.find(key);
    return it == strings.end() ? nullptr : &it->second;
}

const std::vector<std::string>* PlistDictionary::stringList(const std::string& key) const {
    auto it = stringLists.find(key);
    return it == stringLists.end() ? nullptr : &it->second;
}

std::optional<PlistDictionary> plistDictionary(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > kMaxPlistBytes) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    // Owned before the type check, so that a root of another type is freed on the early return
    // too.
    PlistPtr owned(root);
    if (root == nullptr || plist_get_node_type(root) != PLIST_DICT) return std::nullopt;

    PlistDictionary out;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(root, &it);
    if (it == nullptr) return out;
    for (;;) {
        char* rawKey = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root, it, &rawKey, &value);
        // Each key is the caller's to free, while the value stays part of the tree.
        Chars key(rawKey);
        if (rawKey == nullptr) break;
        std::string k(rawKey);
        out.keys.insert(k);
        // A number, a date or a nested dictionary matches no branch and leaves only its key in
        // `keys`.
        if (auto s = stringOf(value)) {
            out.strings.emplace(k, std::move(*s));
        } else if (value != nullptr && plist_get_node_type(value) == PLIST_BOOLEAN) {
            uint8_t b = 0;
            plist_get_bool_val(value, &b);
            out.booleans.emplace(k, b != 0);
        } else if (auto list = stringListOf(value)) {
            out.stringLists.emplace(k, std::move(*list));
        }
    }
    std::free(it);
    return out;
}

std::optional<PlistDictionary> plistFileDictionary(const std::string& path) {
    auto bytes = readRegularFile(path, kMaxPlistBytes);
    if (!bytes) return std::nullopt;
    return plistDictionary(*bytes);
}

std::optional<std::string> plistString(std::string_view bytes, std::string_view key) {
    auto dict = plistDictionary(bytes);
    if (!dict) return std::nullopt;
    const std::string* s = dict->string(std::string(key));
    return s ? std::optional<std::string>(*s) : std::nullopt;
}

std::optional<std::string> plistFileString(const std::string& path, std::string_view key) {
    auto bytes = readRegularFile(path, kMaxPlistBytes);
    if (!bytes) return std::nullopt;
    return plistString(*bytes, key);
}

std::optional<std::string> bundleIdentifier(const std::string& bundlePath) {
    for (const char* rel : {"/Contents/Info.plist", "/Info.plist"}) {
        struct stat st {};
        std::string p = bundlePath + rel;
        // The first name that exists decides: when Contents/Info.plist is there but yields no
        // identifier, the flat one is not tried.
        if (::lstat(p.c_str(), &st) != 0) continue;
        return plistFileString(p, "CFBundleIdentifier");
    }
    return std::nullopt;
}

} // namespace kelvo::platform
