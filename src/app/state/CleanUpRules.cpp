#include "app/state/CleanUpRules.h"

#include "core/safety/Safety.h"

namespace kelvo {
namespace {

// True when `path` is a moved path or begins with one followed by "/". Every
// "/" of the path is a place where a moved prefix could end, so looking up
// each prefix before a "/" is the same test as comparing with every moved path.
bool goneWith(const std::string& path, const std::set<std::string>& moved) {
    if (moved.count(path)) return true;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (moved.count(path.substr(0, slash))) return true;
    return false;
}

} // namespace

CleanPlan buildScanPlan(const std::vector<Finding>& findings, const std::set<std::string>& selection) {
    CleanPlan plan;
    plan.title = smartScanPlanTitle;
    std::set<std::string_view> planned;  // a path in two findings is planned once, in the first
    for (const Finding& f : findings) {
        if (!f.cleanable) continue;
        PlanSection section;
        for (const FileEntry& e : f.items)
            if (selection.count(e.path) && !planned.count(e.path) && !Safety::isProtected(e.path)) {
                section.entries.push_back(e);
                planned.insert(e.path);
            }
        if (section.entries.empty()) continue;
        section.id = std::string(f.id());
        section.title = f.title;
        section.symbol = f.symbol;
        plan.sections.push_back(std::move(section));
    }
    return plan;
}

std::vector<FileEntry> chosenEntries(const CleanPlan& plan, const std::set<std::string>& selected) {
    std::vector<FileEntry> out;
    std::set<std::string_view> chosen;
    for (const PlanSection& s : plan.sections)
        for (const FileEntry& e : s.entries)
            if (selected.count(e.path) && chosen.insert(e.path).second) out.push_back(e);
    return out;
}

bool removeMoved(std::vector<Finding>& findings, const std::set<std::string>& moved) {
    if (moved.empty()) return false;
    bool changed = false;
    std::vector<Finding> kept;
    kept.reserve(findings.size());
    for (Finding& f : findings) {
        std::vector<FileEntry> items;
        items.reserve(f.items.size());
        for (FileEntry& e : f.items) {
            if (goneWith(e.path, moved))
                changed = true;
            else
                items.push_back(std::move(e));
        }
        f.items = std::move(items);
        if (f.items.empty())
            changed = true;
        else
            kept.push_back(std::move(f));
    }
    findings = std::move(kept);
    return changed;
}

std::string restoreMessage(int restored, int failed) {
    if (failed == 0) return "Restored " + std::to_string(restored) + " item" + (restored == 1 ? "" : "s") + ".";
    return "Restored " + std::to_string(restored) + "; " + std::to_string(failed) +
           " couldn't be restored (already emptied from the Trash, or something exists at the original location).";
}

} // namespace kelvo
