#pragma once
// A minimal reader of XML property lists: the string values of the top-level
// dictionary, which is all the engine asks of an application's Info.plist.
// Binary property lists ("bplist") are not read and give nothing.
#include <optional>
#include <string>
#include <string_view>

namespace kelvo::platform {

// The string stored under `key` in the top-level dictionary of an XML property
// list; nothing when the text is not such a list, the key is missing, or its
// value is not a string. Entities and CDATA sections are decoded.
std::optional<std::string> plistString(std::string_view xml, std::string_view key);

// The same for a file. Only a regular file is opened (never a FIFO, a device
// or the target of a symbolic link), and only its first 4 MiB are read.
std::optional<std::string> plistFileString(const std::string& path, std::string_view key);

// "CFBundleIdentifier" of the bundle at `bundlePath` (its Contents/Info.plist,
// else Info.plist at its top as in flat bundles); nothing when unreadable.
std::optional<std::string> bundleIdentifier(const std::string& bundlePath);

} // namespace kelvo::platform
