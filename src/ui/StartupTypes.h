#pragma once
// Makes the Startup Items state's types known to QML under the module Kelvo,
// without touching the state layer (which links only Qt Core): the agents'
// list model is uncreatable, and the model's own type is known so that QML
// can read the properties StartupScreenModel inherits.
#include "app/startup/StartupItemListModel.h"
#include "app/startup/StartupModel.h"

#include <QQmlEngine>

namespace kelvo::ui {

struct StartupItemListModelForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::StartupItemListModel)
    QML_NAMED_ELEMENT(StartupItemListModel)
    QML_UNCREATABLE("Owned by StartupModel.")
};

struct StartupModelBaseForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::StartupModel)
    QML_ANONYMOUS
};

} // namespace kelvo::ui
