#pragma once
// Property lists, in both the XML and the binary encoding (read with
// libplist): the top-level dictionary of an application's Info.plist or of a
// launch agent, as far as Kelvo looks into them. Only regular files are read,
// and only up to a size cap.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::platform {

// The members of a property list's top-level dictionary that Kelvo reads.
struct PlistDictionary {
    std::set<std::string> keys;                                   // every member's key
    std::map<std::string, std::string> strings;                   // members whose value is a string
    std::map<std::string, bool> booleans;                         // members whose value is a Boolean
    std::map<std::string, std::vector<std::string>> stringLists;  // arrays whose every element is a string

    const std::string* string(const std::string& key) const;
    const std::vector<std::string>* stringList(const std::string& key) const;
};

// The top-level dictionary of the property list in `bytes` (XML or binary);
// nothing when the bytes are not a property list or its root is not a dictionary.
std::optional<PlistDictionary> plistDictionary(std::string_view bytes);

// The same for a file: only a regular file is opened (never a FIFO, a device
// or the target of a symbolic link), and only its first 4 MiB are read.
std::optional<PlistDictionary> plistFileDictionary(const std::string& path);

// The string stored under `key` in the top-level dictionary; nothing when the
// bytes are not such a list, the key is missing, or its value is not a string.
std::optional<std::string> plistString(std::string_view bytes, std::string_view key);
std::optional<std::string> plistFileString(const std::string& path, std::string_view key);

// "CFBundleIdentifier" of the bundle at `bundlePath` (its Contents/Info.plist,
// else Info.plist at its top as in flat bundles); nothing when unreadable.
std::optional<std::string> bundleIdentifier(const std::string& bundlePath);

} // namespace kelvo::platform
