/*
 * Turns each record that still has pending entries into a finished one by looking those entries up
 * in the Trash. All records share one set of claimed Trash paths, filled before the first is
 * finished, so an item held by one is not added to another.
 */
#include "core/safety/InterruptedCleanUp.h"

#include "core/safety/Safety.h"
#include "platform/trash/Trash.h"

#include <algorithm>
#include <chrono>
#include <unistd.h>
#include <sys/stat.h>
#include <unordered_set>

namespace kelvo {
namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Cutting 10:00:05.7 to 10:00:05 keeps a move dated in that same second from seeming older than
// the clean-up.
void finishOne(CleanRecord& record, std::unordered_set<std::string>& listed) {
    // The info files' dates have whole seconds; the record's too.
    const std::time_t since = std::chrono::duration_cast<std::chrono::seconds>(record.date.time_since_epoch()).count();
    for (const TrashedItem& entry : record.pending) {
        if (Safety::isProtected(entry.original)) continue;  // the mover never moves those
        const bool stillThere = exists(entry.original);
        bool found = false;
        for (const platform::TrashEntry& t : platform::trashEntriesFor(entry.original, since)) {
            // With the original gone too, the info file is left alone.
            if (!t.present) {
                // The info went in and the item never followed it.
                if (stillThere) ::unlink(t.info.c_str());
                continue;
            }
            // The first unclaimed match wins; the loop runs on only to clear later infos without
            // items.
            if (found || listed.count(t.trashed)) continue;
            record.items.push_back(TrashedItem{entry.original, t.trashed, entry.size, false});
            listed.insert(t.trashed);
            found = true;
        }
    }
    record.pending.clear();
}

} // namespace

bool finishInterruptedCleanUps(std::vector<CleanRecord>& records) {
    if (std::none_of(records.begin(), records.end(), [](const CleanRecord& r) { return !r.pending.empty(); }))
        return false;
    // A Trash item already in some record is never claimed twice.
    std::unordered_set<std::string> listed;
    for (const CleanRecord& r : records)
        for (const TrashedItem& item : r.items) listed.insert(item.trashed);
    std::vector<CleanRecord> kept;
    kept.reserve(records.size());
    for (CleanRecord& r : records) {
        if (r.pending.empty()) {
            kept.push_back(std::move(r));
            continue;
        }
        finishOne(r, listed);
        // A record with neither earlier nor found items is dropped, whatever its failed count.
        if (!r.items.empty()) kept.push_back(std::move(r));
    }
    records = std::move(kept);
    return true;
}

} // namespace kelvo
