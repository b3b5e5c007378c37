#include "app/lists/HistoryText.h"

#include "app/state/QtDate.h"
#include "platform/places/ByteFormat.h"

#include <QRegularExpression>

#include <algorithm>

namespace kelvo {

QString abbreviatedDateTime(const QDateTime& when, const QLocale& locale) {
    // Qt has no "abbreviated" date style: take the locale's long date and drop
    // the weekday and shorten the month name ("dddd, MMMM d, yyyy" -> "MMM d, yyyy").
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // Some locales' short time carries seconds ("HH:mm:ss" in C): a short time has none.
    QString time = locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    time.remove(seconds);
    const QDateTime local = when.toLocalTime();
    return locale.toString(local.date(), format.trimmed()) + QStringLiteral(", ") + locale.toString(local.time(), time);
}

QString historySummary(const CleanRecord& record, const QLocale& locale) {
    return abbreviatedDateTime(toQDateTime(record.date), locale) + QStringLiteral(" \u00B7 ") +
           QString::number(record.items.size()) + QStringLiteral(" items \u00B7 ") +
           QString::fromStdString(platform::formatBytes(record.freed()));
}

QString historyOverflow(int itemCount) {
    if (itemCount <= historyRowLimit) return {};
    return QStringLiteral("\u2026and ") + QString::number(itemCount - historyRowLimit) + QStringLiteral(" more");
}

bool fullyRestored(const CleanRecord& record) {
    return !record.items.empty() &&
           std::all_of(record.items.begin(), record.items.end(), [](const TrashedItem& i) { return i.restored; });
}

} // namespace kelvo
