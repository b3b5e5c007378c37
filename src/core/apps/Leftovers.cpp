#include "core/apps/Leftovers.h"

#include "core/safety/Safety.h"
#include "core/scanner/FS.h"
#include "core/scanner/ListingRoot.h"
#include "platform/desktop/LaunchControl.h"
#include "platform/files/DirReader.h"
#include "platform/stored/KeyFile.h"
#include "platform/places/LeftoverLocations.h"
#include "platform/places/PathText.h"
#include "platform/places/Profile.h"
#include "platform/stored/PropertyList.h"
#include "platform/text/Unicode.h"

#include <algorithm>

namespace kelvo::Leftovers {
namespace {

using platform::AgentFiles;
using platform::text::lowercased;

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The file name of the program an Exec or ExecStart line starts.
std::string programName(std::string_view commandLine) {
    auto args = platform::splitExec(commandLine);
    if (!args || args->empty()) return {};
    std::string program = (*args)[0];
    const auto slash = program.rfind('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

// Whether the launch agent at `path` starts the application: its label (a
// property list) or its program's file name (an autostart entry or a unit),
// lowercased, begins with the lowercased identifier. No "." is required after it.
bool agentMatches(const std::string& path, AgentFiles kind, const std::string& lowerId) {
    std::string key;
    switch (kind) {
    case AgentFiles::none:
        return false;
    case AgentFiles::propertyList: {
        auto dict = platform::plistFileDictionary(path);
        const std::string* label = dict ? dict->string("Label") : nullptr;
        if (!label) return false;
        key = *label;
        break;
    }
    case AgentFiles::desktopEntry: {
        auto file = platform::KeyFile::readFile(path);
        auto exec = file ? file->value("Desktop Entry", "Exec") : std::nullopt;
        if (!exec) return false;
        key = programName(*exec);
        break;
    }
    case AgentFiles::systemdUnit: {
        auto file = platform::KeyFile::readFile(path, platform::KeyFile::Syntax::systemdUnit);
        if (!file) return false;
        auto lines = file->values("Service", "ExecStart");
        if (lines.empty()) return false;
        // The program as the Startup Items screen reads it, systemd's prefixes gone.
        const std::string program = platform::LaunchControl::execStartProgram(lines.front(), Safety::home());
        key = program.substr(program.rfind('/') + 1);  // the whole path when it has no "/"
        break;
    }
    }
    return !key.empty() && startsWith(lowercased(key), lowerId);
}

// Places that are never a leftover of one application, however they are named:
// the leftover places themselves and what holds them (an application called
// "autostart" or "systemd" does not own the folders of every program's
// agents), the Trash, and Kelvo's own settings and storage folders. Each as
// configured and, when a link leads to it, as the folder it lies in, which is
// how the entries of a linked place are named.
std::vector<std::string> reservedPlaces(const std::vector<platform::LeftoverLocation>& places,
                                        const platform::Profile& profile) {
    std::vector<std::string> out;
    for (const auto& place : places) out.push_back(place.path);
    for (std::string p : {profile.homeTrash(), profile.storageDir(), profile.settingsDir()})
        if (!p.empty()) out.push_back(std::move(p));
    const std::size_t configured = out.size();
    for (std::size_t i = 0; i < configured; ++i)
        if (auto real = listingRoot(out[i]); real && *real != out[i]) out.push_back(std::move(*real));
    return out;
}

bool holdsReserved(const std::string& path, const std::vector<std::string>& reserved) {
    for (const std::string& r : reserved)
        if (platform::isAtOrInside(r, path)) return true;
    return false;
}

} // namespace

std::vector<FileEntry> find(const std::string& bundleID, const std::string& name) {
    if (platform::text::characterCount(bundleID) < 4) return {};
    const platform::Profile& profile = platform::currentProfile();
    const std::string id = lowercased(bundleID);
    const std::string idDot = id + ".";
    const std::string lowerName = lowercased(name);
    const bool apple = platform::leftoverAppleTest(profile.kind) && startsWith(bundleID, "com.apple.");
    const bool loose = platform::leftoverLooseRules(profile.kind, bundleID);

    const std::vector<platform::LeftoverLocation> places = platform::leftoverLocations(profile.kind);
    const std::vector<std::string> reserved = reservedPlaces(places, profile);
    std::vector<std::string> listed;  // folders already searched: one folder is searched once

    std::vector<FileEntry> out;
    for (const platform::LeftoverLocation& place : places) {
        // A place that is a link (a dotfiles set-up) is searched where it
        // leads, when that passes the guard; its entries are named there.
        const std::optional<std::string> folder = listingRoot(place.path);
        if (!folder || std::find(listed.begin(), listed.end(), *folder) != listed.end()) continue;
        listed.push_back(*folder);
        auto names = platform::listNames(*folder);
        if (!names) continue;
        for (const std::string& entryName : *names) {
            const std::string lower = lowercased(entryName);
            const std::string path = *folder + "/" + entryName;
            const bool match = lower == id || startsWith(lower, idDot) ||
                               (loose && !apple && lower.find(id) != std::string::npos) ||
                               (place.wholeName && lower == lowerName) ||
                               (loose && agentMatches(path, place.agents, id));
            if (!match || holdsReserved(path, reserved) || Safety::isProtected(path)) continue;
            FileEntry e = FS::entry(path, place.label);
            e.rating = Rating::review;
            out.push_back(std::move(e));
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const FileEntry& a, const FileEntry& b) { return a.size > b.size; });
    return out;
}

} // namespace kelvo::Leftovers
