/*
 * Copies engine state into values QML can hold. Each `from` fills a default-made value from a
 * const reference and returns it; planSections does the same for a plan, as nested lists and maps.
 * Enums travel as strings, and text goes through one UTF-8 helper.
 */
#include "app/state/AppValues.h"

#include "app/lists/FileTypeIcon.h"
#include "app/state/QtDate.h"
#include "platform/places/PathText.h"

#include <QVariantMap>

#include <algorithm>
#include <map>

namespace kelvo {
namespace {

// The length is passed because a string_view need not end in a null. Invalid UTF-8 becomes
// replacement characters, so the result may not convert back to the original path.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const char* stateName(ScanProgress::StepState s) {
    switch (s) {
    case ScanProgress::StepState::pending: return "pending";
    case ScanProgress::StepState::running: return "running";
    case ScanProgress::StepState::done: return "done";
    }
    return "pending";
}

} // namespace

qint64 BreakdownValue::bytes(const QString& category) const {
    for (const QVariant& v : categories) {
        QVariantMap m = v.toMap();
        if (m.value(QStringLiteral("category")).toString() == category) return m.value(QStringLiteral("bytes")).toLongLong();
    }
    return 0;
}

BreakdownValue BreakdownValue::from(const StorageBreakdown& b) {
    BreakdownValue v;
    v.total = b.total;
    v.free = b.free;
    for (KelvoCategory c : allCategories) {
        auto it = b.cats.find(c);
        // A category the breakdown lacks gets no row; bytes() then finds no match and answers 0.
        if (it == b.cats.end()) continue;
        v.categories.append(QVariantMap{{QStringLiteral("category"), text(rawValue(c))},
                                        {QStringLiteral("title"), text(title(c))},
                                        {QStringLiteral("bytes"), static_cast<qint64>(it->second)}});
    }
    return v;
}

CleaningValue CleaningValue::from(const std::optional<CleaningState>& c) {
    CleaningValue v;
    // The defaults already describe "no clean-up": hidden, counts 0, texts empty.
    if (!c) return v;
    v.shown = true;
    v.total = c->total;
    v.done = c->done;
    v.current = text(c->current);
    v.finished = c->finished;
    v.freed = c->freed;
    v.moved = c->moved;
    v.failed = c->failed;
    v.planTitle = text(c->planTitle);
    v.notice = text(c->notice);
    return v;
}

ScanProgressValue ScanProgressValue::from(const ScanProgress& p) {
    // One view feeds all three fields, since separate view() calls could mix figures from
    // different moments of a running scan.
    ScanProgress::View view = p.view();
    ScanProgressValue v;
    v.files = view.files;
    v.current = text(view.current);
    for (const auto& [name, state] : view.steps)
        v.steps.append(QVariantMap{{QStringLiteral("name"), text(name)},
                                   {QStringLiteral("state"), QString::fromLatin1(stateName(state))}});
    return v;
}

QVariantList planSections(const CleanPlan& plan) {
    QVariantList sections;
    int index = 0;
    // The keys borrow the plan's own strings, which stay put while the plan is only read.
    std::map<std::string_view, int> firstIndex;  // path -> index of its first entry
    for (const PlanSection& s : plan.sections) {
        QVariantList entries;
        __int128 size = 0;
        for (const FileEntry& e : s.entries) {
            size += e.size;
            // try_emplace keeps an existing value, so paths a, b, a at indexes 0, 1, 2 get groups
            // 0, 1, 0. It must run before `index++` below, or a first entry would name its
            // successor.
            const int group = firstIndex.try_emplace(e.path, index).first->second;
            const FileIconNames icon = fileIconNames(e.path);
            // Without a date, `modified` is an invalid QVariant, which QML reads as undefined.
            entries.append(QVariantMap{
                {QStringLiteral("group"), group},
                {QStringLiteral("icon"), icon.icon},
                {QStringLiteral("genericIcon"), icon.generic},
                {QStringLiteral("index"), index++},
                {QStringLiteral("name"), text(platform::lastComponent(e.path))},
                {QStringLiteral("path"), text(platform::displayPath(e.path))},
                {QStringLiteral("size"), static_cast<qint64>(e.size)},
                {QStringLiteral("rating"), text(rawValue(e.rating.value_or(Rating::review)))},
                {QStringLiteral("note"), e.note ? text(*e.note) : QString()},
                {QStringLiteral("modified"), e.modified ? QVariant(toQDateTime(*e.modified)) : QVariant()},
            });
        }
        // A section without entries is still listed, and a negative sum shows as 0.
        sections.append(QVariantMap{
            {QStringLiteral("id"), text(s.id)},
            {QStringLiteral("title"), text(s.title)},
            {QStringLiteral("symbol"), text(s.symbol)},
            {QStringLiteral("size"), static_cast<qint64>(std::max<__int128>(size, 0))},
            {QStringLiteral("entries"), entries},
        });
    }
    return sections;
}

} // namespace kelvo
