/*
 * Shapes a growth forecast for display. `from` passes over the category rates twice, first to find
 * the scale and then to build rows measured against it, and has snapshotFooter write the closing
 * text. Fixed phrases are reworded for the current profile, while names and paths are only
 * converted to QString.
 */
#include "app/state/PredictionValue.h"

#include "core/intelligence/GrowthText.h"
#include "platform/places/PathText.h"
#include "platform/places/Profile.h"
#include "platform/places/Wording.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString words(std::string_view s) { return text(platform::localWording(s)); }

} // namespace

PredictionValue PredictionValue::from(const Prediction& p, std::size_t snapshotCount) {
    PredictionValue v;
    v.enoughData = p.enoughData;
    v.headline = words(p.headline);
    v.detail = words(p.detail);
    v.warn = p.warn;
    // Starting at 1 avoids dividing by zero when all rates are 0. Rates of 200 and -50 give scale
    // 200 and shares 1 and 0.25. Infinite or NaN rates are left out, as an infinite scale would
    // flatten every finite share to 0.
    double scale = 1;
    for (const auto& [category, rate] : p.perCategory)
        if (std::isfinite(rate)) scale = std::max(scale, std::abs(rate));
    for (const auto& [category, rate] : p.perCategory) {
        // A rate that is not finite gets a full share, keeping the value within 0 to 1.
        const double share = std::isfinite(rate) ? std::abs(rate) / scale : 1.0;
        v.categories.append(QVariantMap{
            {QStringLiteral("category"), text(rawValue(category))},
            {QStringLiteral("title"), text(title(category))},
            {QStringLiteral("symbol"), text(symbol(category))},
            {QStringLiteral("rate"), rate},
            {QStringLiteral("weekly"), text(weeklyGrowthText(rate))},
            {QStringLiteral("share"), share},
        });
    }
    for (double f : p.freeSeries) v.freeSeries.append(f);
    // Capped to fit the int property; the footer below still gets the full count.
    v.snapshotCount = static_cast<int>(std::min<std::size_t>(snapshotCount, INT32_MAX));
    v.footer = snapshotFooter(snapshotCount);
    return v;
}

QString snapshotFooter(std::size_t count) {
    const platform::Profile& profile = platform::currentProfile();
    // The folder's own name is shown as it is, never reworded.
    const std::string place = profile.kind == platform::ProfileKind::mac
                                  ? std::string("Application Support/Kelvo")
                                  : platform::displayPath(profile.storageDir());
    return QString::number(static_cast<qulonglong>(count)) + (count == 1 ? " snapshot" : " snapshots") +
           words(" are stored on this Mac in ") + text(place) +
           words(". A snapshot is saved after each Smart Scan, and when Kelvo opens if the last one is over 12 hours "
                 "old. Kelvo does not run in the background, so predictions improve the more you use it. They are "
                 "estimates from a straight-line fit, not promises.");
}

} // namespace kelvo
