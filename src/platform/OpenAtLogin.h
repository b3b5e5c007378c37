#pragma once
// Opening Kelvo at login on Linux: Kelvo's own XDG autostart entry,
// "~/.config/autostart/app.kelvo.Kelvo.desktop", which the desktop session
// reads when the user logs in. On while that entry exists and is not hidden;
// turning it on writes the entry atomically, off removes it. Blocking; any
// thread, one change at a time.
#include <optional>
#include <string>

namespace kelvo::platform {

// Where the entry lies (from XDG_CONFIG_HOME or the home folder, now).
std::string openAtLoginEntryPath();

// The entry exists, reads as a desktop entry and is not Hidden=true.
bool openAtLoginEnabled();

// Writes (on) or removes (off) the entry, with `program` in its Exec= line.
// Nothing on success; else a short description of what failed
// ("~/.config/autostart: Not a directory").
std::optional<std::string> setOpenAtLogin(bool on, const std::string& program);

// The entry's text for `program`: quoted by the desktop entry rules.
std::string openAtLoginEntryText(const std::string& program);

// The file this process was started from: the AppImage when it runs from
// one (the program inside is gone once it exits), else /proc/self/exe.
std::string runningProgramPath();

} // namespace kelvo::platform
