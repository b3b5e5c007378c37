#include "platform/places/LeftoverLocations.h"

#include "platform/places/Home.h"

#include <algorithm>
#include <cstdlib>

namespace kelvo::platform {
namespace {

// The user's Library folders, then the all-users ones.
std::vector<LeftoverLocation> macTable(const std::string& home) {
    struct Row {
        const char* folder;
        const char* label;
        bool wholeName;
        AgentFiles agents;
    };
    const Row userRows[] = {
        {"Preferences", "Preferences", false, AgentFiles::none},
        {"Application Support", "Application Support", true, AgentFiles::none},
        {"Caches", "Caches", true, AgentFiles::none},
        {"Containers", "Containers", false, AgentFiles::none},
        {"Group Containers", "Containers", false, AgentFiles::none},
        {"Saved Application State", "Saved state", false, AgentFiles::none},
        {"Logs", "Logs", true, AgentFiles::none},
        {"HTTPStorages", "Network storage", false, AgentFiles::none},
        {"WebKit", "Web data", false, AgentFiles::none},
        {"Cookies", "Cookies", false, AgentFiles::none},
        {"LaunchAgents", "Launch Agents", false, AgentFiles::propertyList},
        {"Application Scripts", "Scripts", false, AgentFiles::none},
    };
    std::vector<LeftoverLocation> out;
    if (!home.empty())
        for (const Row& r : userRows)
            out.push_back({home + "/Library/" + r.folder, r.label, r.wholeName, r.agents});
    out.push_back({"/Library/LaunchAgents", "Launch Agents", false, AgentFiles::propertyList});
    out.push_back({"/Library/Application Support", "Application Support", true, AgentFiles::none});
    out.push_back({"/Library/Preferences", "Preferences", false, AgentFiles::none});
    return out;
}

// `$XDG_STATE_HOME` when absolute, else home + "/.local/state".
std::string stateHome(const std::string& home) {
    const char* v = std::getenv("XDG_STATE_HOME");
    if (v && v[0] == '/') {
        std::string s(v);
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return s;
    }
    return home.empty() ? std::string() : home + "/.local/state";
}

// The XDG counterparts: programs keep their settings, data, caches and state
// in folders named after themselves (in any case), and start at login through
// autostart entries and user units. ~/.var/app is left out: Flatpak keeps
// there the data of its own installations, which an AppImage of the same
// program does not own.
std::vector<LeftoverLocation> linuxTable(const std::string& home) {
    std::vector<LeftoverLocation> out;
    if (!home.empty()) {
        const std::string config = xdgConfigHome();
        out.push_back({config, "Settings", true, AgentFiles::none});
        out.push_back({xdgDataHome(), "App data", true, AgentFiles::none});
        out.push_back({xdgCacheHome(), "Caches", true, AgentFiles::none});
        out.push_back({stateHome(home), "State", false, AgentFiles::none});
        out.push_back({config + "/autostart", "Autostart", false, AgentFiles::desktopEntry});
        out.push_back({config + "/systemd/user", "User services", false, AgentFiles::systemdUnit});
    }
    out.push_back({"/etc/xdg/autostart", "Autostart", false, AgentFiles::desktopEntry});
    return out;
}

} // namespace

std::vector<LeftoverLocation> leftoverLocations(ProfileKind kind) {
    const std::string& home = homeFolder();
    return kind == ProfileKind::mac ? macTable(home) : linuxTable(home);
}

bool leftoverAppleTest(ProfileKind kind) { return kind == ProfileKind::mac; }

bool leftoverLooseRules(ProfileKind kind, std::string_view identifier) {
    if (kind == ProfileKind::mac) return true;
    return std::count(identifier.begin(), identifier.end(), '.') >= 2;
}

} // namespace kelvo::platform
