#pragma once
// Putting a .trashinfo in place so that no reader ever sees a part of one:
// the text is written and flushed to a file with no name yet (or, where the
// file system cannot make one, a hidden temporary name), which is then linked
// in under its final name without replacing anything. A process killed at
// any point leaves either no info file or a whole one. Blocking; any thread.
#include <string>
#include <string_view>

namespace kelvo::platform {

// Places `content` as `name` in the info folder open as `infoDir`. 0 on
// success, else the errno of the step that failed: EEXIST when the name is
// taken (another item's info, which stays as it is).
int placeTrashInfo(int infoDir, const std::string& name, std::string_view content);

} // namespace kelvo::platform
