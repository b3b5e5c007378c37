#pragma once
// The part every list model of AppModel shares: a read-only view onto one of
// AppModel's own lists (which outlives it), its row count, the row behind an
// index, and change(), which AppModel wraps around every edit of the list as
// one reset (or changeRow() around an edit of one row in place, so views keep
// their delegates). Subclasses add their roles and data().
#include <QAbstractListModel>

#include <vector>

namespace kelvo {

template <class T> class RowsView : public QAbstractListModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }

    // Runs `f` (which replaces or edits the list) as one reset of the model.
    template <class F> void change(F&& f) {
        beginResetModel();
        f();
        endResetModel();
    }

    // Runs `f` (which edits row `row` in place, the list's length unchanged)
    // as a change of that row's data only.
    template <class F> void changeRow(std::size_t row, F&& f) {
        f();
        const QModelIndex at = index(static_cast<int>(row));
        Q_EMIT dataChanged(at, at);
    }

protected:
    RowsView(const std::vector<T>& rows, QObject* parent) : QAbstractListModel(parent), rows_(rows) {}

    // The row of a valid index, or null.
    const T* rowAt(const QModelIndex& index) const {
        if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= rows_.size()) return nullptr;
        return &rows_[static_cast<std::size_t>(index.row())];
    }

    const std::vector<T>& rows_;
};

} // namespace kelvo
