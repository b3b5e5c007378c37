#pragma once
// The growth forecast in the form the Predict screen reads: texts in the
// profile's words, each category's row ready to draw, the free-space series
// and the footer on where the snapshots are kept.
#include "core/intelligence/Prediction.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <cstddef>

namespace kelvo {

struct PredictionValue {
    Q_GADGET
    Q_PROPERTY(bool enoughData MEMBER enoughData)
    Q_PROPERTY(QString headline MEMBER headline)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(bool warn MEMBER warn)
    // In the forecast's order, each {category (raw value), title, symbol,
    // rate (bytes per day), weekly (text), share}: share is |rate| over the
    // largest |rate| of all rows (at least 1), so the fastest-changing row is 1.
    Q_PROPERTY(QVariantList categories MEMBER categories)
    Q_PROPERTY(QList<double> freeSeries MEMBER freeSeries)
    Q_PROPERTY(int snapshotCount MEMBER snapshotCount)
    Q_PROPERTY(QString footer MEMBER footer)
public:
    bool enoughData = false;
    QString headline;
    QString detail;
    bool warn = false;
    QVariantList categories;
    QList<double> freeSeries;
    int snapshotCount = 0;
    QString footer;

    static PredictionValue from(const Prediction& p, std::size_t snapshotCount);
};

// "N snapshot(s) are stored on this Mac in Application Support/Kelvo. ..." in
// the profile's words, naming the storage folder where this profile keeps it.
QString snapshotFooter(std::size_t count);

} // namespace kelvo
