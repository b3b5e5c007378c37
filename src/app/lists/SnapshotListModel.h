#pragma once
// The disk snapshots (oldest first) as a list model for QML: a view onto
// AppModel's own list, which brackets every change with change().
#include "core/model/Snapshot.h"

#include "app/lists/RowsView.h"

#include <vector>

namespace kelvo {

class SnapshotListModel : public RowsView<Snapshot> {
    Q_OBJECT
public:
    enum Role {
        dateRole = Qt::UserRole + 1,  // QDateTime, UTC
        freeRole,
        totalRole,
    };
    Q_ENUM(Role)

    // `rows` is AppModel's list; it outlives this model.
    SnapshotListModel(const std::vector<Snapshot>& rows, QObject* parent);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace kelvo
