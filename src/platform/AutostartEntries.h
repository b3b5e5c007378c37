#pragma once
// The programs a desktop session starts at login on Linux: the XDG autostart
// entries of the user's folder ("~/.config/autostart") and of the system's
// ("/etc/xdg/autostart"). An entry of the user's folder stands in for a
// system one with the same file name (that is how a user turns a system
// entry off: a copy with Hidden=true). Blocking; any thread.
#include <string>
#include <vector>

namespace kelvo::platform {

// The folders in the order they shadow each other, the user's first.
std::vector<std::string> autostartFolders();

struct AutostartNames {
    std::vector<std::string> names;  // by entry file name (byte order)
    bool failed = false;             // a folder exists but could not be listed
};

// The shown names of the ".desktop" entries of `folders`: the first folder
// holding a file name wins; entries with Hidden=true are left out, and so
// are files that do not read as desktop entries. A name is the entry's Name=
// for the first of `locales` it has, else its plain Name=, else the file name
// without ".desktop". A missing folder contributes nothing.
AutostartNames autostartNames(const std::vector<std::string>& folders, const std::vector<std::string>& locales);

} // namespace kelvo::platform
