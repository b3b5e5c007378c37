#pragma once
// The Trash mover: moves chosen files and folders to the Trash and records
// where each went, and puts a recorded clean-up back. Nothing is deleted,
// overwritten or copied; every problem is counted, never raised.
#include "core/model/FileEntry.h"
#include "core/safety/CleanRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvo::Cleaner {

// (done, total, name of the item about to be moved). Called on the thread
// that runs the clean-up, never hopped to the main thread here.
using Progress = std::function<void(int done, int total, const std::string& name)>;
// Told of each item as soon as it lies in the Trash, on the same thread, so a
// caller can keep its record up to date while the move goes on.
using Moved = std::function<void(const TrashedItem& item)>;

struct RestoreOutcome {
    CleanRecord record;  // the same record with `restored` set on each item put back
    int restored = 0;
    int failed = 0;
};

// Blocks until every item is handled; the application runs it on a worker.
// Entries below another entry and repeats are dropped (not counted); protected,
// vanished and refused items count in `failed`. The record's date is the
// moment the moving finished.
CleanRecord run(const std::vector<FileEntry>& items, const std::string& title, const Progress& progress,
                const Moved& moved = {});

// Moves the record's not yet restored items back, on the calling thread. An
// item is put back only from inside a Trash files folder, only when its
// .trashinfo (if it has one) names the record's place, never onto anything and
// never into a protected place; its missing parent folders are re-created, and
// a symbolic link among them refuses the item.
RestoreOutcome restore(const CleanRecord& record);

} // namespace kelvo::Cleaner
