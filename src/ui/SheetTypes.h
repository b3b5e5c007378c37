#pragma once
// Makes the sheets' list models of the state layer creatable in QML under the
// module Kelvo, without touching that layer (which links only Qt Core).
#include "app/lists/FindingItemsModel.h"
#include "app/lists/HistoryItemsModel.h"

#include <QQmlEngine>

namespace kelvo::ui {

struct FindingItemsModelForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::FindingItemsModel)
    QML_NAMED_ELEMENT(FindingItemsModel)
};

struct HistoryItemsModelForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::HistoryItemsModel)
    QML_NAMED_ELEMENT(HistoryItemsModel)
};

} // namespace kelvo::ui
