/*
 * Lists the items of one record, chosen by its id, without copying them: the model keeps the id
 * and a row count, and looks the record up in the app's history at each read. Setting the app,
 * setting the id and the app's historyChanged signal all lead to rebuild(), which brings the row
 * count back in line with the record.
 */
#include "app/lists/HistoryItemsModel.h"

#include "app/lists/HistoryText.h"
#include "platform/places/PathText.h"

#include <algorithm>

namespace kelvo {

HistoryItemsModel::HistoryItemsModel(QObject* parent) : QAbstractListModel(parent) {}

void HistoryItemsModel::setApp(AppModel* app) {
    if (app == app_) return;
    if (app_) disconnect(app_, nullptr, this, nullptr);
    app_ = app;
    if (app_) connect(app_, &AppModel::historyChanged, this, &HistoryItemsModel::rebuild);
    Q_EMIT appChanged();
    rebuild();
}

void HistoryItemsModel::setRecordId(const QString& id) {
    if (id == recordId_) return;
    recordId_ = id;
    Q_EMIT recordIdChanged();
    rebuild();
}

// Null without an app or when no record has the id. The pointer aims into the app's own list, so
// callers use it at once and do not store it.
const CleanRecord* HistoryItemsModel::record() const {
    if (!app_) return nullptr;
    const std::string id = recordId_.toStdString();
    for (const CleanRecord& r : app_->history())
        if (r.id.text() == id) return &r;
    return nullptr;
}

void HistoryItemsModel::rebuild() {
    const CleanRecord* r = record();
    // A record of 250 items gives 200 rows; no record gives 0.
    const int rows = r ? std::min(static_cast<int>(r->items.size()), historyRowLimit) : 0;
    // The same rows with new values (a restore): changed in place, so an open
    // card keeps its rows and its height.
    if (rows == rows_ && rows > 0) {
        Q_EMIT dataChanged(index(0), index(rows - 1));
        return;
    }
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int HistoryItemsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant HistoryItemsModel::data(const QModelIndex& index, int role) const {
    const CleanRecord* r = record();
    // rows_ is what the views were told, items.size() what the record holds now; the row must lie
    // within both, as they can differ until rebuild() has run.
    if (!r || !index.isValid() || index.row() < 0 || index.row() >= rows_ ||
        static_cast<std::size_t>(index.row()) >= r->items.size())
        return {};
    const TrashedItem& item = r->items[static_cast<std::size_t>(index.row())];
    switch (role) {
    case locationRole: return QString::fromStdString(platform::displayPath(item.original));
    case sizeRole: return static_cast<qint64>(item.size);
    case restoredRole: return item.restored;
    default: return {};
    }
}

QHash<int, QByteArray> HistoryItemsModel::roleNames() const {
    return {{locationRole, "location"}, {sizeRole, "size"}, {restoredRole, "restored"}};
}

} // namespace kelvo
