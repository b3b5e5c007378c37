/*
 * Hands QML each snapshot's date, free and total values, read from the shared list at every call;
 * the base class supplies the row count and the index check.
 */
#include "app/lists/SnapshotListModel.h"

#include "app/state/QtDate.h"

namespace kelvo {

SnapshotListModel::SnapshotListModel(const std::vector<Snapshot>& rows, QObject* parent)
    : RowsView(rows, parent) {}

QVariant SnapshotListModel::data(const QModelIndex& index, int role) const {
    const Snapshot* row = rowAt(index);
    if (!row) return {};
    const Snapshot& s = *row;
    switch (role) {
    case dateRole: return toQDateTime(s.date);
    // QML receives both sizes as signed 64-bit integers.
    case freeRole: return static_cast<qint64>(s.free);
    case totalRole: return static_cast<qint64>(s.total);
    default: return {};
    }
}

QHash<int, QByteArray> SnapshotListModel::roleNames() const {
    return {{dateRole, "date"}, {freeRole, "free"}, {totalRole, "total"}};
}

} // namespace kelvo
