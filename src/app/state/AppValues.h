#pragma once
// The model's structured fields in the form QML reads: plain gadgets copied
// out of the C++ state on every read. Paths and names become text for display
// only.
#include "core/model/CleanPlan.h"
#include "core/model/CleaningState.h"
#include "core/model/ScanProgress.h"
#include "core/model/StorageBreakdown.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>

namespace kelvo {

// total and free bytes, and per category (ring order) {category, title, bytes}.
struct BreakdownValue {
    Q_GADGET
    Q_PROPERTY(qint64 total MEMBER total)
    Q_PROPERTY(qint64 free MEMBER free)
    Q_PROPERTY(QVariantList categories MEMBER categories)
public:
    qint64 total = 0;
    qint64 free = 0;
    QVariantList categories;

    // Bytes of one category by raw value ("apps", ...); 0 when absent.
    Q_INVOKABLE qint64 bytes(const QString& category) const;
    static BreakdownValue from(const StorageBreakdown& b);
};

// The clean-up overlay's state; `shown` is false while there is none.
struct CleaningValue {
    Q_GADGET
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(int total MEMBER total)
    Q_PROPERTY(int done MEMBER done)
    Q_PROPERTY(QString current MEMBER current)
    Q_PROPERTY(bool finished MEMBER finished)
    Q_PROPERTY(qint64 freed MEMBER freed)
    Q_PROPERTY(int moved MEMBER moved)
    Q_PROPERTY(int failed MEMBER failed)
    Q_PROPERTY(QString planTitle MEMBER planTitle)
    Q_PROPERTY(QString notice MEMBER notice)
public:
    bool shown = false;
    int total = 0;
    int done = 0;
    QString current;
    bool finished = false;
    qint64 freed = 0;
    int moved = 0;
    int failed = 0;
    QString planTitle;
    QString notice;

    static CleaningValue from(const std::optional<CleaningState>& c);
};

// One consistent copy of a scan's progress; `steps` holds {name, state} with
// state "pending", "running" or "done". AppModel takes a fresh one at every
// poll of a running scan and notifies when it differs from the last.
struct ScanProgressValue {
    Q_GADGET
    Q_PROPERTY(qint64 files MEMBER files)
    Q_PROPERTY(QString current MEMBER current)
    Q_PROPERTY(QVariantList steps MEMBER steps)
public:
    qint64 files = 0;
    QString current;
    QVariantList steps;

    static ScanProgressValue from(const ScanProgress& p);
    bool operator==(const ScanProgressValue&) const = default;
};

// A plan's sections as QML reads them: {id, title, symbol, size, entries},
// each entry {index, group, name, path, size, rating, note, modified, icon,
// genericIcon}. `index` counts entries across sections in order, and is how
// ticks come back; `group` is the index of the first entry with the same path,
// so a path listed twice is ticked as one. The path is display text only ("~"
// for the home folder), never read back. An entry without a rating of its own
// shows as "review"; `icon` and `genericIcon` are icon-theme names of its type.
QVariantList planSections(const CleanPlan& plan);

} // namespace kelvo
