#pragma once
// Putting a .trashinfo in place so that no reader ever sees a part of one:
// the text is written and flushed to a file with no name yet (or, where the
// file system cannot make one, a hidden temporary name), which is then linked
// in under its final name without replacing anything. A process killed at
// any point leaves either no info file or a whole one. Blocking; any thread.
#include <string>
#include <string_view>

namespace kelvo::platform {

// One info file's text, written ahead into the info folder with no name.
// Move-only; what is never linked in vanishes when it goes.
class PreparedInfo {
public:
    // Writes `content` into the folder open as `infoDir`; with `flush`, also
    // to the disk (without it the caller flushes the file system, once for
    // many). Where no unnamed file can be made, linkAs writes and flushes a
    // named temporary file instead.
    PreparedInfo(int infoDir, std::string content, bool flush);
    ~PreparedInfo();
    PreparedInfo(PreparedInfo&& other) noexcept;
    PreparedInfo& operator=(PreparedInfo&&) = delete;
    PreparedInfo(const PreparedInfo&) = delete;
    PreparedInfo& operator=(const PreparedInfo&) = delete;

    // Links the text in as `name` in `infoDir` (the folder given above),
    // never over anything. 0 on success, else errno: EEXIST when the name is
    // taken, and then another name may be tried.
    int linkAs(int infoDir, const std::string& name);

    // Flushing many together: startFlush sets the text on its way to the
    // disk, finishFlush waits until it is there (a failure then refuses
    // linkAs). Nothing to do for a named one, which linkAs flushes itself.
    void startFlush() const;
    void finishFlush();

private:
    std::string content_;
    int fd_ = -1;     // the unnamed file, -1 when none could be made
    int error_ = 0;   // writing it failed
};

// Places `content` as `name` in the info folder open as `infoDir`, flushed.
// 0 on success, else errno; EEXIST when the name is taken (another item's
// info, which stays as it is).
int placeTrashInfo(int infoDir, const std::string& name, std::string_view content);

} // namespace kelvo::platform
