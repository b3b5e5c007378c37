#pragma once
// The user's home folder and the XDG base and user folders.
//
// The home folder is `$HOME` when set, else the account's entry (getpwuid_r).
// It is read resolved through symbolic links, so a linked home is its target
// everywhere. It is usable only when absolute, an existing folder, and not "/"
// (before and after resolving); an unusable home reads as "" and the guard
// then protects every path. An XDG folder spelt through the linked home is
// spelt through the resolved one.
#include <optional>
#include <string>

namespace kelvo::platform {

// Read once per process (thread-safe) and cached.
const std::string& homeFolder();
// Reads the environment again. For tests that point HOME at a fixture; not
// safe while other threads use the home folder.
void reloadHomeFolder();
// Resolves the home folder afresh, without touching the cache.
std::string readHomeFolder();

// A normalised path written through the home folder as `$HOME` spells it,
// when that is a link, spelt through the resolved home folder instead ("$HOME/.cache"
// with HOME a link, or a place recorded before the home was read resolved);
// any other path unchanged. Lexical.
std::string onResolvedHome(std::string path);

// `$XDG_DATA_HOME` when absolute, else home + "/.local/share". Likewise below.
std::string xdgDataHome();
std::string xdgCacheHome();
std::string xdgConfigHome();

// One of the XDG user folders ("DESKTOP", "DOCUMENTS", "DOWNLOAD", "MUSIC",
// "PICTURES", "VIDEOS", ...) as configured in `$XDG_CONFIG_HOME/user-dirs.dirs`;
// nothing when not configured, or when the entry is home itself.
std::optional<std::string> xdgUserDir(const std::string& key);

} // namespace kelvo::platform
