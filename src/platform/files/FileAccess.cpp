/*
 * Both checks judge by the effective user through AT_EACCESS, and a failed system call counts as a
 * no.
 */
#include "platform/files/FileAccess.h"

#include "platform/places/PathText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::platform {

bool mayDelete(const std::string& path) {
    struct stat item {};
    if (path.empty() || ::lstat(path.c_str(), &item) != 0) return false;
    const std::string folder = parentOf(path);  // "" for a path without "/"
    if (folder.empty()) return false;
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return false;
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    // In a root-owned folder of mode 1777, uid 1000 passes the write check above, yet gets true
    // only for items uid 1000 owns.
    if (dir.st_mode & S_ISVTX) {
        uid_t me = ::geteuid();
        return me == 0 || item.st_uid == me || dir.st_uid == me;
    }
    return true;
}

bool mayWrite(const std::string& path) {
    return !path.empty() && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace kelvo::platform
