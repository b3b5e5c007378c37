#pragma once
// Small helpers of the scan tests: reading results by kind and path, dates in
// days, and the environment put back after a test changes it.
#include "core/model/Finding.h"
#include "core/scanner/Cand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::testing {

inline std::vector<std::string> pathsOf(const std::vector<FileEntry>& items) {
    std::vector<std::string> out;
    for (const auto& e : items) out.push_back(e.path);
    return out;
}

inline std::vector<std::string> pathsOf(const std::vector<Cand>& cands) {
    std::vector<std::string> out;
    for (const auto& c : cands) out.push_back(c.path);
    return out;
}

inline std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

inline const Finding* findingOf(const std::vector<Finding>& all, FindingKind kind) {
    for (const auto& f : all)
        if (f.kind == kind) return &f;
    return nullptr;
}

// The item paths of one kind; empty when the kind is absent.
inline std::vector<std::string> itemsOf(const std::vector<Finding>& all, FindingKind kind) {
    const Finding* f = findingOf(all, kind);
    return f ? pathsOf(f->items) : std::vector<std::string>{};
}

inline std::vector<FindingKind> kindsOf(const std::vector<Finding>& all) {
    std::vector<FindingKind> out;
    for (const auto& f : all) out.push_back(f.kind);
    return out;
}

inline std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(Clock::now().time_since_epoch()).count();
}
inline std::int64_t daysAgo(int days) { return secondsNow() - std::int64_t(days) * 86'400; }

// Sets environment variables for the life of the guard; puts them back after.
class EnvGuard {
public:
    EnvGuard() = default;
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    ~EnvGuard() {
        for (auto& [name, old] : saved_) {
            if (old) setenv(name.c_str(), old->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    // nullopt unsets.
    void set(const std::string& name, std::optional<std::string> value) {
        if (!saved_.count(name)) {
            const char* v = std::getenv(name.c_str());
            saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace kelvo::testing
