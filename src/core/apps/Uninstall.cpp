/*
 * Splits an uninstall into two calls of the same mover and joins their records into one. The first
 * call takes the application, and its record decides whether the second is made. When the
 * application did not go, the file system is examined afterwards to word the notice, and the
 * entries held back are added to the failures. Callers get the path to put first from the plan and
 * the ticked paths.
 */
#include "core/apps/Uninstall.h"

#include "core/apps/AppListing.h"
#include "core/safety/Safety.h"
#include "platform/places/PathText.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::Uninstall {
namespace {

// Why the application stayed where it is, as the summary says it.
std::string whyItStayed(const std::string& application, bool leftoversChosen) {
    std::string why;
    struct stat st {};
    // The first test that holds gives the reason. lstat does not follow links, so an application
    // that is a broken link still counts as there. Moving an entry away changes its folder, hence
    // the write test on the parent.
    if (Safety::isProtected(application))
        why = "The application couldn't be moved: Kelvo protects the place it lies in.";
    else if (::lstat(application.c_str(), &st) != 0)
        why = "The application couldn't be moved: it is no longer there.";
    else if (::access(platform::parentOf(application).c_str(), W_OK) != 0)  // as the kernel sees it: root too
        why = "The application couldn't be moved: your account may not change the folder it lies in.";
    else
        why = "The application couldn't be moved to the Trash.";
    if (leftoversChosen) why += " Its leftovers were left in place too.";
    return why;
}

} // namespace

std::optional<std::string> application(const CleanPlan& plan, const std::set<std::string>& selected) {
    for (const PlanSection& section : plan.sections)
        if (section.id == AppListing::applicationSection)
            for (const FileEntry& e : section.entries)
                if (selected.count(e.path)) return e.path;
    return std::nullopt;
}

Outcome moveApplicationFirst(const std::vector<FileEntry>& chosen, const std::string& application,
                             const std::string& title, const Cleaner::Progress& progress,
                             const Cleaner::Moved& moved, const Mover& mover) {
    std::vector<FileEntry> app, rest;
    for (const FileEntry& e : chosen) (e.path == application ? app : rest).push_back(e);
    const int total = static_cast<int>(chosen.size());
    // The mover counts within its own call, so its total is dropped and its count shifted: with 5
    // chosen and 1 already moved, the second call's 2 is reported as 3 of 5.
    auto report = [&progress, total](int offset) -> Cleaner::Progress {
        return [&progress, total, offset](int done, int, const std::string& name) {
            if (progress) progress(offset + done, total, name);
        };
    };

    Outcome out;
    out.record = mover(app, title, report(0), moved);
    // The record's items decide, not its failure count: the application went when an item came
    // from its path.
    const bool went = std::any_of(out.record.items.begin(), out.record.items.end(),
                                   [&](const TrashedItem& item) { return item.original == application; });
    if (!went) {
        // A set, so that a path chosen twice counts as one failure.
        std::set<std::string> others;
        for (const FileEntry& e : rest) others.insert(e.path);
        out.record.failed += static_cast<std::int64_t>(others.size());
        out.notice = whyItStayed(application, !rest.empty());
        if (progress) progress(total, total, "");
        return out;
    }
    if (rest.empty()) return out;
    CleanRecord leftovers = mover(rest, title, report(static_cast<int>(out.record.items.size())), moved);
    for (TrashedItem& item : leftovers.items) out.record.items.push_back(std::move(item));
    out.record.failed += leftovers.failed;
    // The joined record takes the date of the second move.
    out.record.date = leftovers.date;
    return out;
}

} // namespace kelvo::Uninstall
