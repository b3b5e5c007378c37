/*
 * Holds the launch items in a vector and serves them by role. A reload replaces the whole vector
 * as a reset, while a flipped switch edits one row and reports just its enabled role, so views
 * keep their delegates. data() and outside callers share row() as the bounds check.
 */
#include "app/startup/StartupItemListModel.h"

#include "platform/places/PathText.h"

#include <algorithm>

namespace kelvo {

int StartupItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// Gives a copy, so the caller's item stays as it was when the row is edited or the list replaced.
std::optional<platform::LaunchItem> StartupItemListModel::row(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return std::nullopt;
    return rows_[static_cast<std::size_t>(index)];
}

QVariant StartupItemListModel::data(const QModelIndex& index, int role) const {
    const std::optional<platform::LaunchItem> item = index.isValid() ? row(index.row()) : std::nullopt;
    if (!item) return {};
    switch (role) {
    case labelRole: return QString::fromStdString(item->label);
    case scopeRole: return QString::fromStdString(item->scope);
    case programRole: return QString::fromStdString(platform::displayPath(item->program));
    case enabledRole: return item->enabled;
    // An empty reason is what marks an item as switchable; there is no separate flag.
    case switchableRole: return item->fixedBecause.empty();
    case fixedBecauseRole: return QString::fromStdString(item->fixedBecause);
    }
    return {};
}

QHash<int, QByteArray> StartupItemListModel::roleNames() const {
    return {{labelRole, "label"}, {scopeRole, "scope"}, {programRole, "program"}, {enabledRole, "itemEnabled"},
            {switchableRole, "switchable"}, {fixedBecauseRole, "fixedBecause"}};
}

void StartupItemListModel::setRows(std::vector<platform::LaunchItem> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// `enabled` takes part in the comparison, so `item` must carry the row's state from before the
// switch.
bool StartupItemListModel::setEnabledOfFirstEqual(const platform::LaunchItem& item, bool enabled) {
    const auto it = std::find(rows_.begin(), rows_.end(), item);
    if (it == rows_.end()) return false;
    it->enabled = enabled;
    const QModelIndex changed = index(static_cast<int>(it - rows_.begin()));
    Q_EMIT dataChanged(changed, changed, {enabledRole});
    return true;
}

} // namespace kelvo
