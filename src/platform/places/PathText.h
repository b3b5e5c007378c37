#pragma once
// Paths as text: the lexical normal form the guard tests, and the small
// prefix and component helpers built on it. Pure functions over bytes, except
// that normalizePath reads the current folder for a relative path; any thread.
#include <string>
#include <string_view>

namespace kelvo::platform {

// Absolute form of a path: a relative path is taken relative to the current
// folder, "." and ".." are resolved (".." at the root stays at the root),
// repeated "/" are merged and a trailing "/" is dropped, except for "/" itself.
// Symbolic links are not looked at. "" for an empty path, or for a relative
// one when the current folder cannot be read.
std::string normalizePath(std::string_view path);

// The folder holding a path, lexically: "/a/b" -> "/a", "/a" -> "/", "/" -> "/";
// "" when the text has no "/". Trailing "/" are ignored.
std::string parentOf(std::string_view path);

// The last component: "/a/b" -> "b", "/a/b/" -> "b"; "" for "/" and "".
std::string lastComponent(std::string_view path);

// True when `path` lies strictly below `folder` (not `folder` itself), lexically:
// it begins with `folder` followed by "/". Both should be normalised; a
// trailing "/" on `folder` is ignored, and every other absolute path lies
// below "/". A trailing "/" on `path` is ignored too.
bool isInside(std::string_view path, std::string_view folder);
// `path` is `folder` itself or lies below it.
bool isAtOrInside(std::string_view path, std::string_view folder);

// The path with every symbolic link resolved (realpath); "" when it does not
// exist or cannot be resolved. Reads the file system.
std::string resolvedPath(const std::string& path);

// A normalised absolute path resolved as far as it exists: its nearest
// existing ancestor (or the path itself) with every symbolic link resolved,
// followed by the missing components as written. "" when an existing level
// cannot be resolved (a dangling link, a loop, a file where a folder should
// be, no right to look). Reads the file system.
std::string resolvedAsFarAsExists(const std::string& path);

// Where an item really lies: its normalised absolute path with the folder
// that holds it resolved as far as it exists (resolvedAsFarAsExists); the item
// itself is not followed, so a link names the link. "" for "/", "", or a
// folder that cannot be resolved. Reads the file system.
std::string resolvedPlace(std::string_view path);

// The Unicode composed form (NFC) of text that is valid UTF-8, so that two
// spellings of one name compare equal; ASCII and any other bytes unchanged.
std::string composedForm(std::string_view text);

// The path as shown to the user: when its text begins with the text of `home`
// (a plain prefix test, with no check for a following "/"), that part is
// replaced by "~"; any other path, and every path when `home` is "", unchanged.
std::string displayPath(std::string_view path, std::string_view home);
// The same with the process's home folder.
std::string displayPath(std::string_view path);

} // namespace kelvo::platform
