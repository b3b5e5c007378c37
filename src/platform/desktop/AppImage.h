#pragma once
// Reading an AppImage without running or mounting it: the image is an ELF
// runtime followed by a SquashFS file system whose root holds the program's
// desktop entry and icon. The file system starts where the ELF's section
// header table ends; images whose runtime says otherwise are searched for
// the SquashFS magic "hsqs" after the ELF header (within the first 16 MiB).
// Everything read from the image is bounded: the desktop entry to 256 KiB,
// the icon to 1 MiB; an image shorter than its file system says is
// truncated and gives nothing, and one that lies about its tables only makes
// reads fail. Any thread.
#include <cstdint>
#include <optional>
#include <string>

namespace kelvo::platform {

struct AppImageContents {
    // The desktop-file ID: the root's desktop entry's file name without
    // ".desktop" (the first in name order when there are several).
    std::optional<std::string> desktopId;
    // That entry's unlocalised "Name"; nothing when it has none, or an empty one.
    std::optional<std::string> name;
    // The bytes of the image's icon (PNG, SVG, ...): the entry's "Icon" as a
    // root file with ".png", ".svg" or ".xpm", else ".DirIcon".
    std::optional<std::string> icon;
};

// What the AppImage at `path` holds; nothing of it when the file is not a
// regular file (links not followed), not an ELF, or carries no readable
// SquashFS. The icon is read only when asked for.
AppImageContents readAppImage(const std::string& path, bool withIcon);

} // namespace kelvo::platform
