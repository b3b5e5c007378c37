#pragma once
// The findings of the last scan as a list model for QML: a view onto
// AppModel's own list, which brackets every change with change().
#include "core/model/Finding.h"

#include "app/lists/RowsView.h"

#include <vector>

namespace kelvo {

class FindingListModel : public RowsView<Finding> {
    Q_OBJECT
public:
    enum Role {
        kindRole = Qt::UserRole + 1,  // the finding's identity: its kind's raw value
        titleRole,
        explanationRole,
        symbolRole,
        categoryRole,  // raw value
        ratingRole,    // raw value
        reasonRole,
        itemCountRole,
        totalSizeRole,
        safeSizeRole,
        cleanableRole,
    };
    Q_ENUM(Role)

    // `rows` is AppModel's list; it outlives this model.
    FindingListModel(const std::vector<Finding>& rows, QObject* parent);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace kelvo
