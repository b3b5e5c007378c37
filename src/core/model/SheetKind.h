#pragma once
// Which sheet the main window shows: one finding, or a clean plan.
#include "core/model/CleanPlan.h"

#include <string>
#include <variant>

namespace kelvo {

struct SheetKind {
    struct FindingSheet { std::string findingId; bool operator==(const FindingSheet&) const = default; };
    struct PlanSheet { CleanPlan plan; bool operator==(const PlanSheet&) const = default; };
    std::variant<FindingSheet, PlanSheet> value;

    static SheetKind finding(std::string findingId) { return {FindingSheet{std::move(findingId)}}; }
    static SheetKind plan(CleanPlan p) { return {PlanSheet{std::move(p)}}; }

    // "f-" + finding id, or "p-" + the plan's UUID text.
    std::string id() const;
    bool operator==(const SheetKind&) const = default;
};

} // namespace kelvo
