#pragma once
// The protected-path guard: one pure test of which paths must never be offered
// for removal, moved to the Trash, or restored into.
#include <string>
#include <string_view>

namespace kelvo::Safety {

// The user's home folder, read once per process; "" when unusable, and then
// every path is protected.
const std::string& home();

// True = never touch. Pure apart from reading the home folder, the profile and
// (to resolve symbolic links of the parent folder) the file system; any thread.
bool isProtected(std::string_view path);

// The same rules without resolving the parent folder through symbolic links,
// for paths reached without following any link (the home walk's), where the
// resolution cannot change the answer. Costs no system call per component, so
// a walk deep below home stays linear.
bool isProtectedLexical(std::string_view path);

} // namespace kelvo::Safety
