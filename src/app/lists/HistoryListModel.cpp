/*
 * Answers QML's reads of the record list by working out each role from the record at the time of
 * the call, with nothing cached here. The base class checks the index and counts the rows, while
 * the summary, the overflow line and the restore rule come from HistoryText.
 */
#include "app/lists/HistoryListModel.h"

#include "app/lists/HistoryText.h"
#include "app/state/QtDate.h"

namespace kelvo {

HistoryListModel::HistoryListModel(const std::vector<CleanRecord>& rows, QObject* parent)
    : RowsView(rows, parent) {}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    const CleanRecord* row = rowAt(index);
    if (!row) return {};
    const CleanRecord& r = *row;
    switch (role) {
    case recordIdRole: return QString::fromStdString(r.id.text());
    case dateRole: return toQDateTime(r.date);
    case titleRole: return QString::fromStdString(r.title);
    case freedRole: return static_cast<qint64>(r.freed());
    case itemCountRole: return static_cast<int>(r.items.size());
    case restoredCountRole: {
        int n = 0;
        // Items that are restored, not restored and restored give 2.
        for (const TrashedItem& i : r.items) n += i.restored ? 1 : 0;
        return n;
    }
    case failedRole: return static_cast<qlonglong>(r.failed);
    case summaryRole: return historySummary(r);
    case fullyRestoredRole: return fullyRestored(r);
    // With 230 items and the limit of 200 this is "…and 30 more".
    case overflowRole: return historyOverflow(static_cast<int>(r.items.size()));
    default: return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const {
    return {{recordIdRole, "recordId"}, {dateRole, "date"},
            {titleRole, "title"},       {freedRole, "freed"},
            {itemCountRole, "itemCount"}, {restoredCountRole, "restoredCount"},
            {failedRole, "failed"},       {summaryRole, "summary"},
            {fullyRestoredRole, "fullyRestored"}, {overflowRole, "overflow"}};
}

} // namespace kelvo
