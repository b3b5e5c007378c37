#pragma once
// The name parts of a path as the rating rules read them: the last component,
// its extension, the name without it. Paths are bytes; nothing here decodes them.
#include <string_view>

namespace kelvo::Rater {

// What follows the last "/" (trailing "/" ignored): "/a/b.pdf" -> "b.pdf".
std::string_view lastPathComponent(std::string_view path);

// What follows the last "." of a name; none for ".profile" (a leading dot
// starts no extension) and for "name." (nothing after the dot).
std::string_view pathExtension(std::string_view name);

// The name without its last "." and extension: "a.tar.gz" -> "a.tar";
// unchanged when it has no extension.
std::string_view deletingPathExtension(std::string_view name);

} // namespace kelvo::Rater
