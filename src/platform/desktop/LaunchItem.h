#pragma once
// One launch agent (on the linux profile: one systemd user service) as the
// Startup Items screen lists it. A plain value; `path` is its identity, and
// equality and hashing take every field.
#include <cstddef>
#include <functional>
#include <string>

namespace kelvo::platform {

struct LaunchItem {
    std::string label;    // what the service manager calls it
    std::string path;     // absolute path of its property list or unit file
    std::string program;  // the program it runs; "" when the file does not say
    std::string scope;    // "Your account" or "All users"
    bool enabled = true;  // false when the service manager lists it as disabled
    // Linux only; launch agents leave them as they are.
    bool allUsers = false;     // from the all-users folder: switched for this user with mask/unmask
    std::string fixedBecause;  // why its switch cannot change it ("" when it can)

    bool operator==(const LaunchItem&) const = default;
};

} // namespace kelvo::platform

template <> struct std::hash<kelvo::platform::LaunchItem> {
    std::size_t operator()(const kelvo::platform::LaunchItem& item) const noexcept {
        std::size_t h = std::hash<bool>{}(item.enabled) * 2 + std::hash<bool>{}(item.allUsers);
        for (const std::string* s : {&item.label, &item.path, &item.program, &item.scope, &item.fixedBecause})
            h = h * 1000003u ^ std::hash<std::string>{}(*s);
        return h;
    }
};
