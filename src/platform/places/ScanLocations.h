#pragma once
// The fixed places a Smart Scan looks at, as data per profile: the rows of the
// fixed-location steps, the application folders of the language-pack step, and
// the names the home-folder walk treats in its own way. The engine reads these and
// never spells a folder itself. Rows are computed from the home folder given
// and the XDG variables at the time of the call.
#include "platform/places/Profile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::platform {

// The five steps that read fixed places, in the scan's step order.
enum class FixedStep { cachesAndLogs, backups, developer, packageCaches, trashAndMail };

enum class ReadWith {
    children,  // each direct entry of the folder is one item
    single,    // the folder is one item, measured whole
};

// One place one step reads. A finding's items are its rows' items, in row order.
struct ScanRow {
    std::string kind;  // raw value of the finding kind the items belong to
    std::string path;  // absolute
    ReadWith read = ReadWith::children;
    // children rows only:
    std::int64_t minSize = 0;
    int limit = 600;
    bool deletableOnly = false;
    // Entries of this row left out because another step reads them (absolute paths).
    std::vector<std::string> leaveOut;
    std::optional<std::string> note;
};

// The rows of one step, in order. Rows with no counterpart on a profile are
// absent (the step still runs and gives its findings without items). Empty
// when `home` is "".
std::vector<ScanRow> scanRows(const Profile& profile, FixedStep step, const std::string& home);

// Folders whose direct ".app" entries the language-pack step looks into, in
// order; none on linux, where applications carry no localisation folders.
std::vector<std::string> applicationFolders(const Profile& profile, const std::string& home);

// Top-level names of the home folder the walk passes over (besides hidden ones).
const std::vector<std::string>& walkSkippedNames();
// Top-level names of the home folder whose trees give pictures to the photo
// step. On linux the XDG picture, desktop, download and documents folders are
// added when they are direct entries of home.
std::vector<std::string> photoFolderNames(const Profile& profile, const std::string& home);

// Folder-name endings of macOS packages and bundles, lower case with the dot.
// A folder so named is walked as one opaque item on every profile: its
// contents are never entered.
const std::vector<std::string_view>& packageExtensions();
// The name ends with one of packageExtensions(), compared without letter case.
bool isPackageName(std::string_view name);

} // namespace kelvo::platform
