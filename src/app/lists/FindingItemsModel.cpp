/*
 * Presents one finding's items as rows, reading them from AppModel at each call. Only the row
 * count is kept; rebuild() renews it when the app, the identifier or the findings change, while
 * selectionMoved() refreshes the ticks without a reset.
 */
#include "app/lists/FindingItemsModel.h"

#include "app/lists/FileTypeIcon.h"
#include "platform/places/PathText.h"

namespace kelvo {
namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

FindingItemsModel::FindingItemsModel(QObject* parent) : QAbstractListModel(parent) {}

void FindingItemsModel::setApp(AppModel* app) {
    if (app == app_) return;
    // Drops the connections to the previous model; otherwise its signals would go on resetting
    // these rows.
    if (app_) disconnect(app_, nullptr, this, nullptr);
    app_ = app;
    if (app_) {
        connect(app_, &AppModel::findingsChanged, this, &FindingItemsModel::rebuild);
        connect(app_, &AppModel::selectionChanged, this, &FindingItemsModel::selectionMoved);
    }
    Q_EMIT appChanged();
    rebuild();
}

void FindingItemsModel::setFindingId(const QString& id) {
    if (id == findingId_) return;
    findingId_ = id;
    id_ = id.toStdString();
    Q_EMIT findingIdChanged();
    rebuild();
}

// Null without an AppModel or a matching finding. A non-null result therefore implies app_ is set,
// which selectedCount(), selectedSize() and data() rely on.
const Finding* FindingItemsModel::finding() const { return app_ ? app_->findingById(id_) : nullptr; }

void FindingItemsModel::rebuild() {
    beginResetModel();
    const Finding* f = finding();
    // Changed between begin and end of the reset, as views expect of a row count.
    rows_ = f ? static_cast<int>(f->items.size()) : 0;
    endResetModel();
    Q_EMIT findingChanged();
    Q_EMIT selectionCountsChanged();
}

void FindingItemsModel::selectionMoved() {
    // Without rows, index(rows_ - 1) would be invalid. Naming the one role spares views from
    // fetching the others, such as the icons, which cost a stat per file.
    if (rows_ > 0) Q_EMIT dataChanged(index(0), index(rows_ - 1), {selectedRole});
    Q_EMIT selectionCountsChanged();
}

QString FindingItemsModel::title() const { return finding() ? text(finding()->title) : QString(); }
QString FindingItemsModel::symbol() const { return finding() ? text(finding()->symbol) : QString(); }
QString FindingItemsModel::category() const { return finding() ? text(rawValue(finding()->category)) : QString(); }
QString FindingItemsModel::rating() const { return finding() ? text(rawValue(finding()->rating)) : QString(); }
QString FindingItemsModel::reason() const { return finding() ? text(finding()->reason) : QString(); }

int FindingItemsModel::selectedCount() const {
    const Finding* f = finding();
    if (!f) return 0;
    int n = 0;
    for (const FileEntry& e : f->items) n += app_->selection().count(e.path) ? 1 : 0;
    return n;
}

qint64 FindingItemsModel::selectedSize() const {
    const Finding* f = finding();
    return f ? app_->selectedSize(*f) : 0;
}

// A flat list: rows have no children.
int FindingItemsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant FindingItemsModel::data(const QModelIndex& index, int role) const {
    const Finding* f = finding();
    // Checked against the live items, not rows_, because the finding may have shrunk before
    // rebuild() runs.
    if (!f || !index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= f->items.size())
        return {};
    const FileEntry& e = f->items[static_cast<std::size_t>(index.row())];
    switch (role) {
    case nameRole: return text(platform::lastComponent(e.path));
    case locationRole: return text(platform::displayPath(e.path));
    case sizeRole: return static_cast<qint64>(e.size);
    // An item without its own rating takes the finding's.
    case ratingRole: return text(rawValue(e.rating.value_or(f->rating)));
    case noteRole: return e.note ? text(*e.note) : QString();
    case selectedRole: return app_->selection().count(e.path) > 0;
    case iconRole: return fileIconNames(e.path).icon;
    case genericIconRole: return fileIconNames(e.path).generic;
    default: return {};
    }
}

QHash<int, QByteArray> FindingItemsModel::roleNames() const {
    return {{nameRole, "name"},         {locationRole, "location"}, {sizeRole, "size"},
            {ratingRole, "rating"},     {noteRole, "note"},         {selectedRole, "selected"},
            {iconRole, "icon"},         {genericIconRole, "genericIcon"}};
}

} // namespace kelvo
