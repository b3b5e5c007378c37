#pragma once
// The launch agents the user logs in with, read from their folders, and
// switching one on or off through the service manager's command-line tool.
// Two forms, chosen by the profile:
//   - mac: property lists in the user's and the all-users "LaunchAgents"
//     folders; "/bin/launchctl" in the user's GUI domain ("gui/<uid>");
//   - linux: systemd user units in "~/.config/systemd/user" and
//     "/etc/systemd/user"; "systemctl --user". A unit of the user's folder
//     is switched with disable/enable (a unit file that is itself a link,
//     which disable would delete, is linked again as it was); an all-users
//     unit with mask/unmask for this user, since disable leaves the
//     all-users links that start it. Static, template and all-users-masked
//     units cannot be switched (`fixedBecause` says why).
// Keeps no state; every function blocks (the tool runs as a child process,
// within a time limit) and may run on any thread, never the main one.
// Failures are quiet: a tool that cannot start, fails or hangs reports
// nothing disabled and switches nothing; an unreadable folder or file
// contributes no item.
#include "platform/desktop/ChildProcess.h"
#include "platform/desktop/LaunchItem.h"
#include "platform/places/Profile.h"

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::platform {

enum class ServiceManager { launchd, systemdUser };

struct LaunchFolder {
    std::string path;   // absolute
    std::string scope;  // given to every item read from it
    bool allUsers = false;
};

// Where the agents lie and how their service manager is reached.
struct LaunchSetup {
    ServiceManager manager = ServiceManager::launchd;
    std::string tool;                  // absolute path of launchctl or systemctl
    std::vector<LaunchFolder> folders; // read in this order
    std::chrono::milliseconds timeLimit = std::chrono::seconds(15);  // per run of the tool
    // Also ends every run of the tool by then when set (not owned).
    const ChildDeadline* deadline = nullptr;

    // The system's own for a profile, computed from the home folder now.
    static LaunchSetup forProfile(ProfileKind kind);
};

namespace LaunchControl {

// The tool's output (both streams) for `arguments`; "" when it could not
// start, ran past the time limit, or printed text that is not valid UTF-8.
// The exit status is not looked at.
std::string run(const LaunchSetup& setup, const std::vector<std::string>& arguments);

// Every item of the setup's folders, folder by folder, each in file-name
// order (plain byte order); nothing is merged or de-duplicated.
std::vector<LaunchItem> load(const LaunchSetup& setup);
std::vector<LaunchItem> load();  // the current profile's setup

// Switches the item on or off (and then stops it, without waiting for the
// service to stop). An item with `fixedBecause` is left alone. The tool's
// answers are ignored: load() again to see the state it reports.
void set(const LaunchSetup& setup, const LaunchItem& item, bool enabled);
void set(const LaunchItem& item, bool enabled);

// The labels that `launchctl print-disabled` reports as disabled.
std::set<std::string> disabledLabels(std::string_view printDisabledOutput);
// Each unit's state word ("enabled", "static", ...) as `systemctl --user
// list-unit-files` reports it.
std::map<std::string, std::string> unitFileStates(std::string_view listUnitFilesOutput);
// The units it reports as not started at login: disabled, masked, or linked
// (available through a link but not enabled).
std::set<std::string> disabledUnits(std::string_view listUnitFilesOutput);
// The program of a unit's ExecStart= value: its first word, without the
// prefixes "-", "@", ":", "+" and "!", with "%h" standing for `home` and
// "%%" for "%"; "" for an empty value.
std::string execStartProgram(std::string_view execStart, std::string_view home);

// A unit file that masks its name: a link to /dev/null, or an empty file.
bool isMaskFile(const std::string& path);

} // namespace LaunchControl

} // namespace kelvo::platform
