#pragma once
// The user's Trash: moving one item into it and putting it back.
//
// linux profile: the freedesktop Trash. An item goes to the home Trash
// ($XDG_DATA_HOME/Trash) when it lies on the same file system, else to the
// Trash of its file system's top folder ($topdir/.Trash/$uid when .Trash is a
// sticky folder and not a link, else $topdir/.Trash-$uid). Its .trashinfo is
// put in place first, whole and flushed, without replacing anything, so two
// movers never pick one name and no reader sees half an info file; a move
// that fails removes it again.
// mac profile: plain "~/.Trash", unique names ("a.txt", "a 2.txt", ...), no info.
//
// Nothing is ever overwritten, copied or deleted: every move is one
// renameat2(RENAME_NOREPLACE), and an item with no Trash on its own file
// system is refused. A symbolic link is moved as the link. Blocking; any
// thread; no state between calls.
#include <functional>
#include <optional>
#include <string>
#include <ctime>
#include <sys/types.h>
#include <vector>

namespace kelvo::platform {

enum class TrashError {
    none,
    missing,   // nothing at the source path
    noTrash,   // no usable Trash on the item's file system
    occupied,  // something is already at the destination
    linked,    // a folder on the way back is a symbolic link
    failed,    // the move was refused; sysError says why
};

struct TrashOutcome {
    std::string path;  // where the item lies now
    TrashError error = TrashError::none;
    int sysError = 0;  // errno of the call that failed, 0 when none
    bool ok() const { return error == TrashError::none; }
};

// Moves the item into the current profile's Trash; on success `path` is its
// path inside the Trash (in files/ on linux).
TrashOutcome moveToTrash(const std::string& path);

// Moves many items one after the other, each as moveToTrash would, with the
// info files of all of them written ahead and flushed to the disk together:
// one flush for the batch rather than one per item (a flush costs
// milliseconds, a move microseconds). Holds two descriptors per item until
// it goes; one thread.
class TrashBatch {
public:
    explicit TrashBatch(const std::vector<std::string>& paths);
    ~TrashBatch();
    TrashBatch(const TrashBatch&) = delete;
    TrashBatch& operator=(const TrashBatch&) = delete;
    // Moves paths[i]. Each item once.
    TrashOutcome move(std::size_t i);

private:
    struct Item;
    std::vector<std::string> paths_;
    std::vector<Item> items_;
};

// The Trash of another file system, with its top folder and the user id given
// (so it can be exercised on a stand-in folder). The .trashinfo Path is
// relative to `topdir`; an item not below `topdir` is refused.
TrashOutcome moveToTopdirTrash(const std::string& path, const std::string& topdir, uid_t uid);

// The top folder of the file system that holds `folder` (symbolic links
// resolved); "" when it cannot be read.
std::string topdirOf(const std::string& folder);

// Moves an item from the Trash back to `original`, whose parent folder must
// exist; never over anything. On success its .trashinfo, if any, is removed.
TrashOutcome putBack(const std::string& trashed, const std::string& original);
// The same to the place the item's .trashinfo records (parent folders created),
// for items trashed by any freedesktop implementation.
TrashOutcome putBack(const std::string& trashed);

// Moves an item from the Trash back to `original`, which must lie below
// `base`, a folder trusted as it is (the home folder: links followed). The
// folders between them are walked one level at a time, each created when
// missing and opened without following a link, and the move is made relative
// to the last one: a symbolic link at any level refuses the restore
// (TrashError::linked), so nothing is led out of place. `placeIsSafe` is asked
// once the folders stand, just before the move; false refuses it. Never over
// anything; on success the item's .trashinfo, if any, is removed.
TrashOutcome putBackBelow(const std::string& trashed, const std::string& original, const std::string& base,
                          const std::function<bool()>& placeIsSafe);

// True when the item (trashed/files/NAME) has a NAME.trashinfo beside it, readable or not.
bool hasTrashInfo(const std::string& trashed);

// The absolute original path that a freedesktop item's .trashinfo records
// (a relative Path is resolved against its Trash's top folder); nothing when
// there is no readable info or its Path climbs with "..".
std::optional<std::string> recordedOriginal(const std::string& trashed);

// An item of this user's Trash whose .trashinfo names a given original place.
struct TrashEntry {
    std::string trashed;   // its path in files/
    std::string info;      // its .trashinfo
    bool present = false;  // something is at `trashed`
};

// The entries of the Trash a move of `original` would use (linux profile)
// whose info records `original` and a deletion no earlier than `since`:
// what a mover cut short had done. The names a mover gives are tried in its
// order; nothing is created or changed.
std::vector<TrashEntry> trashEntriesFor(const std::string& original, std::time_t since);

// True when `path` is, exactly as written, a direct entry of a Trash files
// folder: the profile's home Trash files folder or, on linux, the files folder
// of a topdir Trash of this user whose top folder is a file system's top.
// Lexical apart from that last test; any other spelling is refused.
bool isInTrashFiles(const std::string& path);

} // namespace kelvo::platform
