// AppModel: what the finding and review sheets reach through the model: a
// finding or plan entry by position (paths stay in C++), and the finding
// sheet's edits of the application-wide selection. Main thread only.
#include "app/state/AppModel.h"

namespace kelvo {
namespace {

std::string utf8(const QString& s) { return s.toStdString(); }

} // namespace

// Linear search by id. The pointer leads into findings_, so it holds only until setFindings()
// replaces the list; take what you need from it before that call.
const Finding* AppModel::findingById(std::string_view id) const {
    for (const Finding& f : findings_)
        if (f.id() == id) return &f;
    return nullptr;
}

// Hands out a copy, so the entry outlives a later change of the findings. An unknown id or an
// index out of range gives nullopt.
std::optional<FileEntry> AppModel::findingItem(std::string_view id, int index) const {
    const Finding* f = findingById(id);
    if (!f || index < 0 || static_cast<std::size_t>(index) >= f->items.size()) return std::nullopt;
    return f->items[static_cast<std::size_t>(index)];
}

std::optional<FileEntry> AppModel::planEntry(int index) const {
    const auto* open = sheet_ ? std::get_if<SheetKind::PlanSheet>(&sheet_->value) : nullptr;
    if (!open || index < 0) return std::nullopt;
    for (const PlanSection& s : open->plan.sections) {
        if (static_cast<std::size_t>(index) < s.entries.size()) return s.entries[static_cast<std::size_t>(index)];
        // The index counts through the sections in order, as in confirmOpenPlan(). With sections
        // of 3 and 4 entries, index 5 fails the first test, becomes 2 and picks the third entry of
        // the second section.
        index -= static_cast<int>(s.entries.size());
    }
    return std::nullopt;
}

// The selection holds paths, so a path listed in two findings is ticked or unticked in both.
void AppModel::setItemSelected(const QString& findingId, int index, bool selected) {
    std::optional<FileEntry> item = findingItem(utf8(findingId), index);
    if (!item) return;
    std::set<std::string> next = selection_;
    if (selected)
        next.insert(item->path);
    else
        next.erase(item->path);
    setSelection(std::move(next));
}

void AppModel::selectSafe(const QString& findingId) {
    const Finding* f = findingById(utf8(findingId));
    if (!f) return;
    std::set<std::string> next = selection_;
    // An entry's own rating goes before the finding's, which counts only where the entry has none.
    // Nothing is unticked here: entries chosen earlier stay chosen.
    for (const FileEntry& e : f->items)
        if (e.rating.value_or(f->rating) == Rating::safe) next.insert(e.path);
    setSelection(std::move(next));
}

void AppModel::selectAll(const QString& findingId) {
    const Finding* f = findingById(utf8(findingId));
    if (!f) return;
    std::set<std::string> next = selection_;
    for (const FileEntry& e : f->items) next.insert(e.path);
    setSelection(std::move(next));
}

void AppModel::selectNone(const QString& findingId) {
    const Finding* f = findingById(utf8(findingId));
    if (!f) return;
    std::set<std::string> next = selection_;
    for (const FileEntry& e : f->items) next.erase(e.path);
    setSelection(std::move(next));
}

void AppModel::openFinding(const QString& findingId) { setSheet(SheetKind::finding(utf8(findingId))); }

} // namespace kelvo
