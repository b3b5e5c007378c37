#pragma once
// Opening Kelvo at login on Linux: Kelvo's own XDG autostart entry,
// "app.kelvo.Kelvo.desktop", read as the desktop session reads it when the
// user logs in: the user's entry (through a link), else a system copy, and
// on when the session would start it (AutostartEntries' sessionStarts).
//
// Changing it touches only what it must. On: the user's entry keeps every
// key but the few that start Kelvo (a new entry is written when there is
// none). Off: a user's hidden copy shadows a system copy; without one the
// user's entry is removed, or hidden when it is a link (the link and the
// file it leads to are the user's). Every file is written atomically.
// Blocking; any thread, one change at a time.
#include "platform/desktop/AutostartEntries.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::platform {

// The entry's file name.
inline constexpr std::string_view kOpenAtLoginEntryName = "app.kelvo.Kelvo.desktop";

// Where the user's entry lies (from XDG_CONFIG_HOME or the home folder, now).
std::string openAtLoginEntryPath();

// The session of this process would start Kelvo from the entry found in
// `folders` (the user's first).
bool openAtLoginEnabled(const std::vector<std::string>& folders = autostartFolders());

// Turns it on, starting `program`, or off. Nothing on success; else a short
// description of what failed ("~/.config/autostart: Not a directory"), or
// why the program's path cannot be written in an entry.
std::optional<std::string> setOpenAtLogin(bool on, const std::string& program,
                                          const std::vector<std::string>& folders = autostartFolders());

// The text of a new entry for `program`: quoted by the desktop entry rules.
std::string openAtLoginEntryText(const std::string& program);

// Why `program` cannot be the Exec of an entry the sessions run, or nothing
// when it can. Refused: bytes that are not UTF-8 and control characters,
// which a desktop entry's text may not hold; "%", '"', "$", "`" and "\\",
// which the rules carry only through escapes that not every session reads
// back (an entry the session then refuses).
std::optional<std::string> unwritableProgramReason(std::string_view program);

// The file this process was started from: the AppImage when it runs from
// one (the program inside is gone once it exits), else /proc/self/exe.
std::string runningProgramPath();

} // namespace kelvo::platform
