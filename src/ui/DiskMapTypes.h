#pragma once
// Makes the Disk Map's state known to QML as `DiskMapModel`, without touching
// the state layer (which links only Qt Core): each Disk Map screen creates its
// own.
#include "app/diskmap/DiskMapModel.h"

#include <QQmlEngine>

namespace kelvo::ui {

struct DiskMapModelForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::DiskMapModel)
    QML_NAMED_ELEMENT(DiskMapModel)
};

} // namespace kelvo::ui
