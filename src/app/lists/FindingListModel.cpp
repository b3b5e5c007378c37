/*
 * Offers one row per finding, with its texts, counts and sizes taken from the finding whenever a
 * view asks. The row storage and lookup come from RowsView.
 */
#include "app/lists/FindingListModel.h"

#include "platform/stored/Saturating.h"

namespace kelvo {
namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

qint64 totalSize(const Finding& f) {
    qint64 sum = 0;
    // Plain addition of signed sizes could overflow, which is undefined, so each step goes through
    // addSaturating. No items give 0.
    for (const FileEntry& e : f.items) sum = platform::addSaturating(sum, e.size);
    return sum;
}

} // namespace

FindingListModel::FindingListModel(const std::vector<Finding>& rows, QObject* parent)
    : RowsView(rows, parent) {}

QVariant FindingListModel::data(const QModelIndex& index, int role) const {
    const Finding* row = rowAt(index);
    // No finding behind the index, so the view gets an empty value.
    if (!row) return {};
    const Finding& f = *row;
    switch (role) {
    case kindRole: return text(f.id());
    case titleRole: return text(f.title);
    case explanationRole: return text(f.explanation);
    case symbolRole: return text(f.symbol);
    case categoryRole: return text(rawValue(f.category));
    case ratingRole: return text(rawValue(f.rating));
    case reasonRole: return text(f.reason);
    case itemCountRole: return static_cast<int>(f.items.size());
    // Walks the items at each request, so its cost grows with the finding.
    case totalSizeRole: return totalSize(f);
    case safeSizeRole: return static_cast<qint64>(f.safeSize());
    case cleanableRole: return f.cleanable;
    default: return {};
    }
}

// QML reaches roles by these names; a role added to data() needs an entry here too.
QHash<int, QByteArray> FindingListModel::roleNames() const {
    return {{kindRole, "kind"},         {titleRole, "title"},         {explanationRole, "explanation"},
            {symbolRole, "symbol"},     {categoryRole, "category"},   {ratingRole, "rating"},
            {reasonRole, "reason"},     {itemCountRole, "itemCount"}, {totalSizeRole, "totalSize"},
            {safeSizeRole, "safeSize"}, {cleanableRole, "cleanable"}};
}

} // namespace kelvo
