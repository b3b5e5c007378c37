#pragma once
// The desktop icon-theme names for a file's type, as the sheets' rows show
// them: a folder's icon for folders, else the icon of the type its name
// suggests. Only the name and one stat are looked at (never the contents), so
// a long list stays cheap. Main thread or any thread.
#include <QString>

#include <string>

namespace kelvo {

struct FileIconNames {
    QString icon;     // e.g. "image-jpeg"
    QString generic;  // the theme's generic icon of the type, e.g. "image-x-generic"
};

FileIconNames fileIconNames(const std::string& path);

} // namespace kelvo
