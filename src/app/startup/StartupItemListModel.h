#pragma once
// The launch agents of the Startup Items screen as a list model for QML, in
// the order they were read. It owns its rows; the screen's model replaces
// them on every reload and edits one row's switch in between. Main thread.
#include "platform/desktop/LaunchItem.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace kelvo {

class StartupItemListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        labelRole = Qt::UserRole + 1,
        scopeRole,    // "Your account" or "All users"
        programRole,  // the program, with "~" for the home folder
        enabledRole,
        switchableRole,  // false: the switch cannot change it
        fixedBecauseRole,  // why not ("" when it can)
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<platform::LaunchItem>& rows() const { return rows_; }
    std::optional<platform::LaunchItem> row(int index) const;
    void setRows(std::vector<platform::LaunchItem> rows);
    // Sets `enabled` on the first row equal to `item` (all five fields);
    // false, changing nothing, when no row is.
    bool setEnabledOfFirstEqual(const platform::LaunchItem& item, bool enabled);

private:
    std::vector<platform::LaunchItem> rows_;
};

} // namespace kelvo
