#pragma once
// The History records (newest first) as a list model for QML: a view onto
// AppModel's own list, which brackets every change with change().
#include "core/safety/CleanRecord.h"

#include "app/lists/RowsView.h"

#include <vector>

namespace kelvo {

class HistoryListModel : public RowsView<CleanRecord> {
    Q_OBJECT
public:
    enum Role {
        recordIdRole = Qt::UserRole + 1,  // the record's UUID text
        dateRole,                          // QDateTime, UTC
        titleRole,
        freedRole,
        itemCountRole,
        restoredCountRole,
        failedRole,
        summaryRole,        // the History card's line: date, item count, freed
        fullyRestoredRole,  // at least one item, and every item restored
        overflowRole,       // "…and N more" past the drawn rows, else ""
    };
    Q_ENUM(Role)

    // `rows` is AppModel's list; it outlives this model.
    HistoryListModel(const std::vector<CleanRecord>& rows, QObject* parent);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace kelvo
