#pragma once
// What a clean-up is about to move, in titled sections.
#include "core/model/FileEntry.h"
#include "core/model/Uuid.h"

#include <string>
#include <vector>

namespace kelvo {

struct PlanSection {
    std::string id;  // a finding kind's raw value, or "app" / "left" in an uninstall plan
    std::string title;
    std::string symbol;
    std::vector<FileEntry> entries;
    bool operator==(const PlanSection&) const = default;
};

struct CleanPlan {
    Uuid id = Uuid::random();
    std::string title;
    std::vector<PlanSection> sections;
    bool operator==(const CleanPlan&) const = default;
};

} // namespace kelvo
