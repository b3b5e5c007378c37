#pragma once
// What the interface tests and the screenshot run share: a fixture home (so
// nothing reaches the real home, settings or Trash), a stand-in disk whose
// volume and category bytes the test sets, and findings made from plain
// descriptions.
#include "app/state/AppEnvironment.h"
#include "core/model/Finding.h"
#include "support/FixtureHome.h"

#include <QVariantList>
#include <QVariantMap>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kelvo::testing {

// A disk of fixed numbers: the volume's total and free bytes and each
// category's bytes (the six measured groups; system takes the rest).
class StandInDisk {
public:
    void set(std::int64_t total, std::int64_t free, std::map<std::string, std::int64_t> categoryBytes);
    // Sources reading this disk; they share it, so later set() calls count.
    static BreakdownSources sources(const std::shared_ptr<StandInDisk>& disk);

private:
    std::mutex lock_;
    std::int64_t total_ = 0;
    std::int64_t free_ = 0;
    std::map<std::string, std::int64_t> bytes_;  // by category raw value
};

// Findings from QML-friendly descriptions:
// { kind, rating, reason, items: [{ path, size, rating }] } (rating and
// reason optional; item paths relative to `home` unless absolute).
std::vector<Finding> findingsFrom(const QVariantList& descriptions, const std::string& home);
// One item and one finding of such descriptions.
QVariantMap findingItem(const char* path, qint64 size);
QVariantMap findingDescription(const char* kind, const char* rating, const char* reason, const QVariantList& items);

} // namespace kelvo::testing
