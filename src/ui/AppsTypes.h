#pragma once
// Makes the Applications screen's state creatable in QML under the module
// Kelvo, without touching the state layer (which links only Qt Core).
#include "app/apps/AppsModel.h"

#include <QQmlEngine>

namespace kelvo::ui {

struct AppsModelForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::AppsModel)
    QML_NAMED_ELEMENT(AppsModel)
};

} // namespace kelvo::ui
