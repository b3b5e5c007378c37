#pragma once
// Points the process's home folder (and the XDG bases below it) at a generated
// tree, so the engine walks and measures that tree as it would a real home.
#include "platform/places/Home.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kelvo::bench {

// False, after a line on stderr, when `dir` is not a usable home folder.
inline bool useAsHome(const std::string& dir) {
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir + "/.cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/.config").c_str(), 1);
    platform::reloadHomeFolder();
    if (!platform::homeFolder().empty()) return true;
    std::fprintf(stderr, "not a usable home folder: %s\n", dir.c_str());
    return false;
}

} // namespace kelvo::bench
