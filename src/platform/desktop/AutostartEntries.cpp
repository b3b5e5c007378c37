/*
 * Works out which desktop entries a login session starts, by merging folders, reading the winning
 * files and testing each entry's keys. autostartNames() first settles which path wins for each
 * file name, and only then reads the winners and puts them to sessionStarts(). That order lets a
 * hidden or unreadable copy in an earlier folder still displace a later one. Nothing is cached:
 * the environment and the disk are consulted on each call.
 */
#include "platform/desktop/AutostartEntries.h"

#include "platform/files/DirReader.h"
#include "platform/places/Home.h"
#include "platform/stored/KeyFile.h"
#include "platform/places/PathText.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::platform {
namespace {

constexpr std::string_view kSuffix = ".desktop";
constexpr std::string_view kGroup = "Desktop Entry";

// The parts of a list at `separator`, empty ones left out.
std::vector<std::string> split(std::string_view list, char separator) {
    // A separator at the front gives end == 0 and adds nothing, so "GNOME;;KDE;" yields "GNOME"
    // and "KDE". Callers rely on no part being empty.
    std::vector<std::string> out;
    while (!list.empty()) {
        const auto end = list.find(separator);
        if (end != 0) out.emplace_back(list.substr(0, end));
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return out;
}

// Desktop-entry Booleans, as the session's readers take them.
bool isTrue(const std::optional<std::string>& v) { return v && (*v == "true" || *v == "1"); }
// Not the negation of isTrue(): a missing or unrecognised value is neither, so it leaves the entry
// on.
bool isFalse(const std::optional<std::string>& v) { return v && (*v == "false" || *v == "0"); }

// The file type is checked because a folder can pass X_OK too. stat() follows links, so a link to
// a program counts.
bool isRunnable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool programFound(const std::string& program) {
    if (program.find('/') != std::string::npos) return program.front() == '/' && isRunnable(program);
    const char* path = std::getenv("PATH");
    // front() needs a non-empty folder, which split() ensures. Relative PATH folders are passed
    // over.
    for (const std::string& folder : split(path ? path : "", ':'))
        if (folder.front() == '/' && isRunnable(folder + "/" + program)) return true;
    return false;
}

// The folder to list for one of the autostart folders: where it leads when
// it is a link; "" when there is nothing to list. `failed` is set when it is
// there but cannot be resolved.
std::string folderToList(const std::string& folder, bool& failed) {
    if (folder.empty()) return {};
    const std::string real = resolvedPath(folder);
    if (real.empty()) {
        // Missing, or a link that leads nowhere: nothing to list. Anything
        // else that is there but cannot be resolved is a failure.
        struct stat st {};
        if (::lstat(folder.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) failed = true;
    }
    return real;
}

} // namespace

std::vector<std::string> currentDesktops() {
    const char* v = std::getenv("XDG_CURRENT_DESKTOP");
    return split(v ? v : "", ':');
}

bool sessionStarts(const KeyFile& entry, const std::vector<std::string>& desktops) {
    if (!entry.hasGroup(kGroup) || entry.value(kGroup, "Type") != "Application") return false;
    if (isTrue(entry.value(kGroup, "Hidden")) || isFalse(entry.value(kGroup, "X-GNOME-Autostart-enabled"))) return false;
    const std::optional<std::string> only = entry.value(kGroup, "OnlyShowIn");
    const std::vector<std::string> onlyIn = split(only.value_or(""), ';');
    const std::vector<std::string> notIn = split(entry.value(kGroup, "NotShowIn").value_or(""), ';');
    // The default when no desktop is named in either list: shown unless OnlyShowIn is present.
    // With desktops "ubuntu:GNOME" and OnlyShowIn "GNOME;", "ubuntu" decides nothing and "GNOME"
    // then sets it to true.
    bool shown = !only;
    for (const std::string& desktop : desktops) {
        // Tested before NotShowIn, so a desktop named in both lists shows the entry.
        if (std::find(onlyIn.begin(), onlyIn.end(), desktop) != onlyIn.end()) {
            shown = true;
            break;
        }
        if (std::find(notIn.begin(), notIn.end(), desktop) != notIn.end()) {
            shown = false;
            break;
        }
    }
    if (!shown) return false;
    const std::optional<std::string> tryExec = entry.value(kGroup, "TryExec");
    return !tryExec || tryExec->empty() || programFound(*tryExec);
}

std::string autostartEntryFile(const std::vector<std::string>& folders, std::string_view fileName) {
    for (const std::string& folder : folders) {
        bool failed = false;
        const std::string real = folderToList(folder, failed);
        if (real.empty()) continue;
        const std::string path = real + "/" + std::string(fileName);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) return path;
    }
    return {};
}

std::optional<KeyFile> readAutostartEntry(const std::string& path) {
    const std::string real = resolvedPath(path);
    // Links are resolved first because the key file reader opens only regular files.
    return real.empty() ? std::nullopt : KeyFile::readFile(real);
}

std::vector<std::string> autostartFolders() {
    std::vector<std::string> out;
    const std::string config = xdgConfigHome();
    // The empty string keeps the user's folder at index 0; folderToList() turns it into nothing to
    // list.
    out.push_back(config.empty() ? std::string() : config + "/autostart");
    out.push_back("/etc/xdg/autostart");
    return out;
}

AutostartNames autostartNames(const std::vector<std::string>& folders, const std::vector<std::string>& locales,
                              const std::vector<std::string>& desktops) {
    AutostartNames out;
    std::map<std::string, std::string> files;  // file name -> the path that wins
    for (const std::string& folder : folders) {
        // A folder may be a link (say into a dotfiles checkout): list where it leads.
        const std::string real = folderToList(folder, out.failed);
        if (real.empty()) continue;
        std::optional<std::vector<std::string>> names = listNames(real);
        if (!names) {
            out.failed = true;
            continue;
        }
        // try_emplace() keeps the path from the earliest folder. A file called just ".desktop" is
        // skipped, as it would leave an empty name.
        for (const std::string& name : *names)
            if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) files.try_emplace(name, real + "/" + name);
    }
    // The map's key order gives the result its byte order by file name.
    for (const auto& [name, path] : files) {
        std::optional<KeyFile> entry = readAutostartEntry(path);
        if (!entry || !sessionStarts(*entry, desktops)) continue;
        std::optional<std::string> shown = entry->localized(kGroup, "Name", locales);
        out.names.push_back(shown && !shown->empty() ? *shown : name.substr(0, name.size() - kSuffix.size()));
    }
    return out;
}

} // namespace kelvo::platform
