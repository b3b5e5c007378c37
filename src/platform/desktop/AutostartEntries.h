#pragma once
// The programs a desktop session starts at login on Linux: the XDG autostart
// entries of the user's folder ("~/.config/autostart") and of the system's
// ("/etc/xdg/autostart"). An entry of the user's folder stands in for a
// system one with the same file name (that is how a user turns a system
// entry off: a copy with Hidden=true). Blocking; any thread.
#include "platform/stored/KeyFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvo::platform {

// The folders in the order they shadow each other, the user's first ("" when
// there is no home folder to hold it).
std::vector<std::string> autostartFolders();

struct AutostartNames {
    std::vector<std::string> names;  // by entry file name (byte order)
    bool failed = false;             // a folder exists but could not be listed
};

// The desktops this session is part of: $XDG_CURRENT_DESKTOP split at ":".
std::vector<std::string> currentDesktops();

// Whether a session of `desktops` starts `entry`: a [Desktop Entry] of
// Type=Application that is not Hidden, not turned off by
// X-GNOME-Autostart-enabled=false, shown in these desktops (OnlyShowIn,
// NotShowIn, the first desktop named in either deciding) and whose TryExec,
// when it has one, is a program that can be run (an absolute path, or a
// name found on $PATH).
bool sessionStarts(const KeyFile& entry, const std::vector<std::string>& desktops);

// The file the session reads for the entry named `fileName`: in the first of
// `folders` (each followed when it is a link) that holds anything of that
// name, even a link that leads nowhere; "" when none does.
std::string autostartEntryFile(const std::vector<std::string>& folders, std::string_view fileName);

// The entry at `path` (through its links) as the session reads it; nothing
// when it is not a readable desktop entry.
std::optional<KeyFile> readAutostartEntry(const std::string& path);

// The shown names of the ".desktop" entries of `folders` that a session of
// `desktops` starts: the first folder holding a file name wins (so a user's
// hidden copy turns a system entry off), then sessionStarts() decides; files
// that do not read as desktop entries are left out. A name is the entry's
// Name= for the first of `locales` it has, else its plain Name=, else the
// file name without ".desktop". A missing folder contributes nothing.
AutostartNames autostartNames(const std::vector<std::string>& folders, const std::vector<std::string>& locales,
                              const std::vector<std::string>& desktops);

} // namespace kelvo::platform
