#include "platform/AutostartEntries.h"

#include "platform/DirReader.h"
#include "platform/Home.h"
#include "platform/KeyFile.h"
#include "platform/PathText.h"

#include <map>
#include <sys/stat.h>

namespace kelvo::platform {
namespace {

constexpr std::string_view kSuffix = ".desktop";
constexpr std::string_view kGroup = "Desktop Entry";

} // namespace

std::vector<std::string> autostartFolders() {
    std::vector<std::string> out;
    if (std::string config = xdgConfigHome(); !config.empty()) out.push_back(config + "/autostart");
    out.push_back("/etc/xdg/autostart");
    return out;
}

AutostartNames autostartNames(const std::vector<std::string>& folders, const std::vector<std::string>& locales) {
    AutostartNames out;
    std::map<std::string, std::string> files;  // file name -> the path that wins
    for (const std::string& folder : folders) {
        // A folder may be a link (say into a dotfiles checkout): list where it leads.
        const std::string real = resolvedPath(folder);
        if (real.empty()) {
            // Missing, or a link that leads nowhere: nothing to list. Anything
            // else that is there but cannot be resolved is a failure.
            struct stat st {};
            if (::lstat(folder.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) out.failed = true;
            continue;
        }
        std::optional<std::vector<std::string>> names = listNames(real);
        if (!names) {
            out.failed = true;
            continue;
        }
        for (const std::string& name : *names)
            if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) files.try_emplace(name, real + "/" + name);
    }
    for (const auto& [name, path] : files) {
        const std::string real = resolvedPath(path);
        std::optional<KeyFile> entry = real.empty() ? std::nullopt : KeyFile::readFile(real);
        if (!entry || !entry->hasGroup(kGroup) || entry->flag(kGroup, "Hidden")) continue;
        std::optional<std::string> shown = entry->localized(kGroup, "Name", locales);
        out.names.push_back(shown && !shown->empty() ? *shown : name.substr(0, name.size() - kSuffix.size()));
    }
    return out;
}

} // namespace kelvo::platform
