#pragma once
// The History screen's texts for one record: the summary line under its title
// and the line that counts the items an open card does not draw.
#include "core/safety/CleanRecord.h"

#include <QLocale>
#include <QString>

namespace kelvo {

// At most this many item rows are drawn in an open History card.
inline constexpr int historyRowLimit = 200;

// "<abbreviated date, short time> · N items · <freed>", the date in local time
// and the locale's words; "items" stays plural for every count.
QString historySummary(const CleanRecord& record, const QLocale& locale = QLocale());
// The locale's abbreviated date with its short time, e.g. "Dec 18, 2026, 3:04 PM".
QString abbreviatedDateTime(const QDateTime& when, const QLocale& locale = QLocale());
// "…and N more" for the items beyond the drawn rows; "" when there are none.
QString historyOverflow(int itemCount);
// At least one item, and every item restored.
bool fullyRestored(const CleanRecord& record);

} // namespace kelvo
