// `Rater::rate`: the kind's row, then one item rule per item (path, name,
// installer; the first that fits), then the all-keep rule.
#include "core/intelligence/Rater.h"

#include "core/intelligence/FileName.h"
#include "core/intelligence/NameCheck.h"
#include "core/intelligence/PathRules.h"
#include "core/intelligence/RatingRules.h"

#include <algorithm>

namespace kelvo::Rater {
namespace {

void rateItem(FileEntry& item, FindingKind kind, const TextServices& text) {
    if (const PathRule* rule = matchPathRule(item.path)) {
        item.rating = rule->rating;
        item.note = joinNotes(item.note, rule->note);
        return;
    }
    if (isNameCheckKind(kind) && isSensitiveName(lastPathComponent(item.path), text)) {
        item.rating = Rating::keep;
        item.note = joinNotes(item.note, sensitiveNameNote);
        return;
    }
    if (kind == FindingKind::oldDownloads && isInstallerPath(item.path)) {
        item.rating = Rating::safe;
        item.note = std::string(installerNote);  // replaces any note the item had
    }
}

void rateFinding(Finding& f, const TextServices& text) {
    KindRule rule = ruleFor(f.kind);
    f.rating = rule.rating;
    f.reason = std::string(rule.reason);
    for (FileEntry& item : f.items) rateItem(item, f.kind, text);
    // An item without a rating of its own does not count as keep.
    bool allKeep = !f.items.empty() && std::all_of(f.items.begin(), f.items.end(), [](const FileEntry& e) {
        return e.rating == Rating::keep;
    });
    if (allKeep) {
        f.rating = Rating::keep;
        f.reason = std::string(allKeepReason);
    }
}

} // namespace

std::vector<Finding> rate(std::vector<Finding> findings) { return rate(std::move(findings), TextServices::standard()); }

std::vector<Finding> rate(std::vector<Finding> findings, const TextServices& text) {
    for (Finding& f : findings) rateFinding(f, text);
    return findings;
}

} // namespace kelvo::Rater
