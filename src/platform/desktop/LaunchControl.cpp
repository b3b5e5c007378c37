#include "platform/desktop/LaunchControl.h"

#include "platform/desktop/ChildProcess.h"
#include "platform/files/DirReader.h"
#include "platform/places/Home.h"
#include "platform/stored/KeyFile.h"
#include "platform/places/PathText.h"
#include "platform/stored/PropertyList.h"
#include "platform/stored/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::platform {
namespace {

constexpr std::string_view kYourAccount = "Your account";
constexpr std::string_view kAllUsers = "All users";

// Why a unit's switch cannot change it, shown after its program.
constexpr std::string_view kStatic = "static: started by other services only";
constexpr std::string_view kTemplate = "template: only its instances run";
constexpr std::string_view kMaskedForAll = "masked for all users";

std::string_view trim(std::string_view s, std::string_view chars) {
    const auto first = s.find_first_not_of(chars);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(chars);
    return s.substr(first, last - first + 1);
}

// The lines of a text, split at line feeds, empty ones left out.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!line.empty()) out.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// A folder's direct entries whose names end with `suffix`, in byte order.
std::vector<std::string> namesEndingWith(const std::string& folder, std::string_view suffix) {
    std::vector<std::string> names = listNames(folder).value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    std::erase_if(names, [suffix](const std::string& n) { return !n.ends_with(suffix); });
    return names;
}

// The file to read for a folder entry: the entry itself, or where its
// symbolic link leads (the readers open only regular files, never a link).
std::string fileToRead(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return resolvedPath(path);
    return path;
}

std::string userDomain() { return "gui/" + std::to_string(::getuid()); }

// The characters systemd allows in a unit name; anything else is no unit it
// would load, and must not reach the tool (where "*" and "?" are patterns).
bool isUnitName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '-' ||
               c == '_' || c == '.' || c == '\\' || c == '@';
    });
}

std::vector<LaunchItem> loadLaunchAgents(const LaunchSetup& setup) {
    const std::set<std::string> disabled =
        LaunchControl::disabledLabels(LaunchControl::run(setup, {"print-disabled", userDomain()}));
    std::vector<LaunchItem> items;
    for (const LaunchFolder& folder : setup.folders) {
        for (const std::string& name : namesEndingWith(folder.path, ".plist")) {
            const std::string path = folder.path + "/" + name;
            const std::string file = fileToRead(path);
            std::optional<PlistDictionary> plist = file.empty() ? std::nullopt : plistFileDictionary(file);
            if (!plist) continue;
            LaunchItem item;
            item.path = path;
            item.scope = folder.scope;
            const std::string* label = plist->string("Label");
            item.label = label ? *label : name;
            if (const std::string* program = plist->string("Program"))
                item.program = *program;
            else if (const auto* arguments = plist->stringList("ProgramArguments"); arguments && !arguments->empty())
                item.program = arguments->front();
            item.enabled = !disabled.contains(item.label);
            items.push_back(std::move(item));
        }
    }
    return items;
}

// "name@.service": a template, which runs only as its instances.
bool isTemplateName(std::string_view name) { return name.ends_with("@.service"); }

// The folder of this user's own units, where `systemctl --user mask` puts a
// unit's mask; "" when the setup has none.
std::string userUnitFolder(const LaunchSetup& setup) {
    for (const LaunchFolder& folder : setup.folders)
        if (!folder.allUsers) return folder.path;
    return {};
}

// The text of a symbolic link; nothing for anything else.
std::optional<std::string> linkText(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::vector<LaunchItem> loadUserUnits(const LaunchSetup& setup) {
    const std::string listed =
        LaunchControl::run(setup, {"--user", "list-unit-files", "--type=service", "--no-legend", "--no-pager"});
    const std::map<std::string, std::string> states = LaunchControl::unitFileStates(listed);
    const std::set<std::string> disabled = LaunchControl::disabledUnits(listed);
    const std::string& home = homeFolder();
    std::set<std::string> userMasks;  // names this user masked
    std::vector<LaunchItem> items;
    for (const LaunchFolder& folder : setup.folders) {
        for (const std::string& name : namesEndingWith(folder.path, ".service")) {
            if (!isUnitName(name)) continue;
            const std::string path = folder.path + "/" + name;
            LaunchItem item;
            item.label = name;
            item.path = path;
            item.scope = folder.scope;
            item.allUsers = folder.allUsers;
            const auto state = states.find(name);
            item.enabled = !disabled.contains(name);
            if (LaunchControl::isMaskFile(path)) {
                // A user's mask turns off a unit of another folder; an
                // all-users one is that unit, off for everyone.
                if (!folder.allUsers) {
                    userMasks.insert(name);
                    continue;
                }
                item.enabled = false;
                item.fixedBecause = kMaskedForAll;
                items.push_back(std::move(item));
                continue;
            }
            const std::string file = fileToRead(path);
            std::optional<KeyFile> unit =
                file.empty() ? std::nullopt : KeyFile::readFile(file, KeyFile::Syntax::systemdUnit);
            if (!unit) continue;
            const std::vector<std::string> starts = unit->values("Service", "ExecStart");
            if (!starts.empty()) item.program = LaunchControl::execStartProgram(starts.front(), home);
            if (isTemplateName(name))
                item.fixedBecause = kTemplate;
            else if (state != states.end() && state->second == "static")
                item.fixedBecause = kStatic;
            else if (folder.allUsers && state != states.end() && state->second == "masked" && !userMasks.contains(name))
                item.fixedBecause = kMaskedForAll;  // masked elsewhere, not by this user
            items.push_back(std::move(item));
        }
    }
    return items;
}

void setUserUnit(const LaunchSetup& setup, const LaunchItem& item, bool enabled) {
    const std::string& unit = item.label;
    if (item.allUsers) {
        // The all-users links stay whatever this user does: off is this
        // user's mask; on takes it away, or enables the unit for this user
        // when no mask is what kept it off.
        if (!enabled) {
            LaunchControl::run(setup, {"--user", "mask", "--", unit});
            LaunchControl::run(setup, {"--user", "stop", "--no-block", "--", unit});
            return;
        }
        const std::string own = userUnitFolder(setup);
        const bool masked = !own.empty() && LaunchControl::isMaskFile(own + "/" + unit);
        LaunchControl::run(setup, {"--user", masked ? "unmask" : "enable", "--", unit});
        return;
    }
    if (enabled) {
        LaunchControl::run(setup, {"--user", "enable", "--", unit});
        return;
    }
    // disable removes every link to the unit, the unit file too when it is
    // one (systemctl link, stow, home-manager): put it back as it was, so
    // that the unit stays there to be switched on again.
    const std::optional<std::string> link = linkText(item.path);
    LaunchControl::run(setup, {"--user", "disable", "--", unit});
    if (link && !exists(item.path)) (void)::symlink(link->c_str(), item.path.c_str());
    LaunchControl::run(setup, {"--user", "stop", "--no-block", "--", unit});
}

} // namespace

LaunchSetup LaunchSetup::forProfile(ProfileKind kind) {
    const std::string& home = homeFolder();
    LaunchSetup s;
    if (kind == ProfileKind::mac) {
        s.manager = ServiceManager::launchd;
        s.tool = "/bin/launchctl";
        if (!home.empty()) s.folders.push_back({home + "/Library/LaunchAgents", std::string(kYourAccount), false});
        s.folders.push_back({"/Library/LaunchAgents", std::string(kAllUsers), true});
    } else {
        s.manager = ServiceManager::systemdUser;
        s.tool = "/usr/bin/systemctl";
        const std::string config = xdgConfigHome();
        if (!config.empty()) s.folders.push_back({config + "/systemd/user", std::string(kYourAccount), false});
        s.folders.push_back({"/etc/systemd/user", std::string(kAllUsers), true});
    }
    return s;
}

namespace LaunchControl {

std::string run(const LaunchSetup& setup, const std::vector<std::string>& arguments) {
    ChildOptions options;
    options.timeLimit = setup.timeLimit;
    options.deadline = setup.deadline;
    ChildResult r = runChild(setup.tool, arguments, options);
    if (r.status == ChildResult::Status::notStarted || r.status == ChildResult::Status::timedOut) return {};
    return isValidUtf8(r.output) ? std::move(r.output) : std::string();
}

std::vector<LaunchItem> load(const LaunchSetup& setup) {
    return setup.manager == ServiceManager::launchd ? loadLaunchAgents(setup) : loadUserUnits(setup);
}

std::vector<LaunchItem> load() { return load(LaunchSetup::forProfile(currentProfile().kind)); }

void set(const LaunchSetup& setup, const LaunchItem& item, bool enabled) {
    if (setup.manager == ServiceManager::launchd) {
        // Every agent is addressed in the user's own domain, the all-users ones too.
        const std::string service = userDomain() + "/" + item.label;
        if (enabled) {
            run(setup, {"enable", service});
        } else {
            run(setup, {"disable", service});
            run(setup, {"bootout", service});
        }
        return;
    }
    if (!isUnitName(item.label) || !item.fixedBecause.empty()) return;
    setUserUnit(setup, item, enabled);
}

void set(const LaunchItem& item, bool enabled) { set(LaunchSetup::forProfile(currentProfile().kind), item, enabled); }

std::set<std::string> disabledLabels(std::string_view output) {
    std::set<std::string> out;
    for (std::string_view line : lines(output)) {
        const auto arrow = line.find("=>");
        if (arrow == std::string_view::npos || line.find("=>", arrow + 2) != std::string_view::npos) continue;
        const std::string_view state = line.substr(arrow + 2);
        if (!trim(state, " \t").starts_with("disabled") && state.find("true") == std::string_view::npos) continue;
        out.emplace(trim(line.substr(0, arrow), " \t\""));
    }
    return out;
}

std::map<std::string, std::string> unitFileStates(std::string_view output) {
    std::map<std::string, std::string> out;
    for (std::string_view line : lines(output)) {
        // UNIT FILE, STATE, PRESET, separated by blanks.
        const std::string_view rest = trim(line, " \t\r");
        const auto end = rest.find_first_of(" \t");
        if (end == std::string_view::npos) continue;
        const std::string_view state = trim(rest.substr(end), " \t\r");
        out.emplace(rest.substr(0, end), state.substr(0, state.find_first_of(" \t")));
    }
    return out;
}

std::set<std::string> disabledUnits(std::string_view output) {
    std::set<std::string> out;
    for (const auto& [unit, state] : unitFileStates(output))
        if (state == "disabled" || state == "masked" || state == "linked") out.insert(unit);
    return out;
}

std::string execStartProgram(std::string_view execStart, std::string_view home) {
    std::string_view v = trim(execStart, " \t");
    while (!v.empty() && std::string_view("-@:+!").find(v.front()) != std::string_view::npos) v.remove_prefix(1);
    if (v.empty()) return {};
    std::string_view word;
    if (v.front() == '"' || v.front() == '\'') {
        const auto close = v.find(v.front(), 1);
        word = v.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    } else {
        word = v.substr(0, v.find_first_of(" \t"));
    }
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '%' && i + 1 < word.size() && (word[i + 1] == 'h' || word[i + 1] == '%')) {
            if (word[++i] == 'h') out += home;
            else out += '%';
            continue;
        }
        out += word[i];
    }
    return out;
}

bool isMaskFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) return resolvedPath(path) == "/dev/null";
    return S_ISREG(st.st_mode) && st.st_size == 0;
}

} // namespace LaunchControl

} // namespace kelvo::platform
