#pragma once
// Dates of the engine as Qt date-times, for display.
#include "core/model/Date.h"

#include <QDateTime>

namespace kelvo {

// Whole milliseconds, UTC.
inline QDateTime toQDateTime(Date d) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace kelvo
