#pragma once
// Makes the application state's types known to QML under the module Kelvo,
// without touching the state layer (which links only Qt Core): `AppModel` is
// a singleton whose instance is the one made by KelvoApp (or by a test), the
// list models are uncreatable, and the gadgets are value types.
#include "app/state/AppModel.h"

#include <QQmlEngine>

namespace kelvo::ui {

struct AppModelForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::AppModel)
    QML_NAMED_ELEMENT(AppModel)
    QML_SINGLETON

public:
    // The instance handed out to every engine; set before the first QML file
    // loads and kept by its owner (KelvoApp or a test) for the engine's life.
    static void setInstance(kelvo::AppModel* model);
    static kelvo::AppModel* create(QQmlEngine* qml, QJSEngine* js);
};

struct FindingListModelForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::FindingListModel)
    QML_NAMED_ELEMENT(FindingListModel)
    QML_UNCREATABLE("Owned by AppModel.")
};

struct HistoryListModelForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::HistoryListModel)
    QML_NAMED_ELEMENT(HistoryListModel)
    QML_UNCREATABLE("Owned by AppModel.")
};

struct SnapshotListModelForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::SnapshotListModel)
    QML_NAMED_ELEMENT(SnapshotListModel)
    QML_UNCREATABLE("Owned by AppModel.")
};

struct BreakdownValueForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::BreakdownValue)
    QML_VALUE_TYPE(breakdownValue)
};

struct CleaningValueForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::CleaningValue)
    QML_VALUE_TYPE(cleaningValue)
};

struct ScanProgressValueForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::ScanProgressValue)
    QML_VALUE_TYPE(scanProgressValue)
};

struct PredictionValueForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::PredictionValue)
    QML_VALUE_TYPE(predictionValue)
};

} // namespace kelvo::ui
