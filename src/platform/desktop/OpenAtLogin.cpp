/*
 * Reads and changes one desktop entry so that the session starts Kelvo at login or leaves it
 * alone. setOpenAtLogin has entriesIn work out the user's path and the system copy, then hands
 * both to turnOn or turnOff. These take the present text through entryText, change single keys in
 * it and save through write. Nothing is remembered between calls: the disk is looked at afresh
 * each time. Errors travel up as an optional string, where nothing means success.
 */
#include "platform/desktop/OpenAtLogin.h"

#include "platform/desktop/AppIdentity.h"
#include "platform/stored/AtomicFile.h"
#include "platform/places/Home.h"
#include "platform/stored/KeyFile.h"
#include "platform/stored/KeyFileEdit.h"
#include "platform/places/PathText.h"
#include "platform/files/RegularFile.h"
#include "platform/stored/Utf8.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::platform {
namespace {

constexpr std::string_view kGroup = "Desktop Entry";
// 1u << 20 is 1,048,576 bytes, the size limit entryText passes when it reads an entry.
constexpr std::size_t kMaxEntryBytes = 1u << 20;

// An error of 0 becomes EIO, because strerror(0) would describe a failure as a success.
std::string failure(const std::string& path, int error) {
    return displayPath(path) + ": " + std::strerror(error ? error : EIO);
}

// Creates `folder` and the folders above it that are missing.
std::optional<std::string> makeFolders(const std::string& folder) {
    // The search starts at 1 to pass over the leading "/". For "/home/u/.config" the rounds make
    // "/home", "/home/u" and, with slash at npos, the whole path. Mode 0700 applies just to
    // folders created here.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return failure(part, errno);
        if (slash == std::string::npos) break;
    }
    // mkdir also answers EEXIST when a plain file has the name, so the loop alone proves nothing
    // about the last part. stat follows links, so a link to a folder is accepted, and a file is
    // reported as "Not a directory".
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return failure(folder, errno);
    if (!S_ISDIR(st.st_mode)) return failure(folder, ENOTDIR);
    return std::nullopt;
}

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// lstat looks at the name itself, so a link that leads nowhere still counts as there. isFile,
// which follows links, would say no.
bool isThere(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The entries involved in a change: the user's (in the first folder) and the
// first system copy after it.
struct Entries {
    std::string user;      // the user's entry, whether or not it is there
    std::string system;    // the system copy; "" when there is none
};

// An empty `user` tells setOpenAtLogin that there is no home folder to write in. The first folder
// is left out of the search for `system`, so the user's own entry is never taken for the system
// copy.
Entries entriesIn(const std::vector<std::string>& folders) {
    Entries e;
    if (folders.empty() || folders.front().empty()) return e;
    e.user = folders.front() + "/" + std::string(kOpenAtLoginEntryName);
    e.system = autostartEntryFile({folders.begin() + 1, folders.end()}, kOpenAtLoginEntryName);
    return e;
}

// The text of a desktop entry (through its links) that reads as one; nothing otherwise.
std::optional<std::string> entryText(const std::string& path) {
    const std::string real = resolvedPath(path);
    if (real.empty()) return std::nullopt;
    std::optional<std::string> text = readRegularFile(real, kMaxEntryBytes);
    if (!text) return std::nullopt;
    std::optional<KeyFile> entry = KeyFile::parse(*text);
    // A file without the "Desktop Entry" group gives nothing. turnOn then writes a fresh entry in
    // its place, while turnOff leaves such a link target untouched.
    if (!entry || !entry->hasGroup(kGroup)) return std::nullopt;
    return text;
}

std::optional<std::string> write(const std::string& path, const std::string& text) {
    if (auto error = makeFolders(parentOf(path))) return error;
    // makeFolders usually leaves EEXIST in errno from folders that were there already. Cleared
    // here, it cannot be reported as the reason why the write failed.
    errno = 0;
    if (!writeFileAtomically(path, text)) return failure(path, errno);
    return std::nullopt;
}

// The keys that make a session start `program` from an entry; every other
// key stays as the entry has it. An Exec that already starts the program
// keeps its arguments.
std::vector<KeyChange> keysToStart(std::string_view text, const std::string& program) {
    // Undoes the Hidden=true that turnOff writes; without this an entry once switched off would
    // stay off.
    std::vector<KeyChange> changes{{"Hidden", std::nullopt}};
    std::optional<KeyFile> entry = KeyFile::parse(text);
    const auto value = [&](std::string_view key) { return entry ? entry->value(kGroup, key) : std::nullopt; };
    if (value("Type") != "Application") changes.push_back({"Type", "Application"});
    // Changed only where the entry already has the key, whatever its value; an entry without it
    // gets none.
    if (value("X-GNOME-Autostart-enabled")) changes.push_back({"X-GNOME-Autostart-enabled", "true"});
    const std::optional<std::string> exec = value("Exec");
    const auto arguments = exec ? splitExec(*exec) : std::nullopt;
    // With program "/opt/kelvo", an Exec of "/opt/kelvo --quiet" stays whole, while "/old/kelvo
    // --quiet" is replaced together with its argument. A missing, empty or unreadable Exec is
    // replaced too.
    if (!arguments || arguments->empty() || arguments->front() != program)
        changes.push_back({"Exec", execArgumentForFile(program)});
    return changes;
}

// The program is checked before anything is written, so a refused path leaves the disk as it was.
std::optional<std::string> turnOn(const Entries& e, const std::string& program) {
    if (program.empty() || program.front() != '/') return std::string("Kelvo's own program file was not found");
    if (auto reason = unwritableProgramReason(program)) return reason;
    const bool userThere = isThere(e.user);
    if (!userThere && !e.system.empty()) {
        std::optional<KeyFile> system = readAutostartEntry(e.system);
        if (system && sessionStarts(*system, currentDesktops())) return std::nullopt;  // it starts already
    }
    // The file to change: where the user's entry leads, so that a link stays.
    const std::string target = isLink(e.user) ? resolvedPath(e.user) : e.user;
    if (target.empty()) return failure(e.user, ENOENT);
    std::optional<std::string> base = userThere ? entryText(target) : std::nullopt;
    // The system copy serves as the base only when the user has no entry. Its other keys are then
    // carried over into the user's new file.
    if (!base && !userThere && !e.system.empty()) base = entryText(e.system);
    if (!base) return write(target, openAtLoginEntryText(program));  // none, or not an entry at all
    return write(target, withKeysChanged(*base, kGroup, keysToStart(*base, program)));
}

// The order of the cases matters. A link is handled first, by editing its target, so it is neither
// unlinked nor replaced. Next, a system copy needs a hidden user's file, since removing the user's
// entry would let the system copy start again. Only a plain entry with no system copy is deleted.
std::optional<std::string> turnOff(const Entries& e) {
    const std::vector<KeyChange> hide{{"Hidden", "true"}};
    if (isLink(e.user)) {
        const std::string target = resolvedPath(e.user);
        if (target.empty()) return std::nullopt;  // leads nowhere: the session starts nothing from it
        std::optional<std::string> text = entryText(target);
        if (!text) return std::nullopt;
        return write(target, withKeysChanged(*text, kGroup, hide));
    }
    if (!e.system.empty()) {
        // The system copy cannot be removed: the user's copy hides it.
        std::optional<std::string> base = isThere(e.user) ? entryText(e.user) : std::nullopt;
        if (!base) base = entryText(e.system);
        // The last resort when neither file reads as an entry: a minimal text that gives Hidden a
        // group to stand in.
        if (!base) base = "[Desktop Entry]\nType=Application\nName=Kelvo\n";
        return write(e.user, withKeysChanged(*base, kGroup, hide));
    }
    // ENOENT counts as success, so switching off twice is harmless.
    if (::unlink(e.user.c_str()) != 0 && errno != ENOENT) return failure(e.user, errno);
    return std::nullopt;
}

} // namespace

std::string openAtLoginEntryPath() {
    const std::string config = xdgConfigHome();
    return config.empty() ? std::string() : config + "/autostart/" + std::string(kOpenAtLoginEntryName);
}

// Only the one entry found decides: a user's hidden copy means off even where a system copy would
// start.
bool openAtLoginEnabled(const std::vector<std::string>& folders) {
    const std::string path = autostartEntryFile(folders, kOpenAtLoginEntryName);
    if (path.empty()) return false;
    std::optional<KeyFile> entry = readAutostartEntry(path);
    return entry && sessionStarts(*entry, currentDesktops());
}

std::string openAtLoginEntryText(const std::string& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kelvo\n"
           "Icon=" + std::string(kAppId) + "\n"
           "Exec=" + execArgumentForFile(program) + "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::optional<std::string> unwritableProgramReason(std::string_view program) {
    const auto refuse = [](std::string_view what) {
        return "the path of Kelvo's program holds " + std::string(what) + ", which an autostart entry cannot carry";
    };
    if (!isValidUtf8(program)) return refuse("bytes that are not UTF-8");
    for (char c : program) {
        // Where char is signed, the first byte of "é" (0xC3) is -61 and would pass for a control
        // character without the cast.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return refuse("a control character");
        if (std::string_view("%\"$`\\").find(c) != std::string_view::npos) return refuse(std::string("the character ") + c);
    }
    return std::nullopt;
}

std::optional<std::string> setOpenAtLogin(bool on, const std::string& program, const std::vector<std::string>& folders) {
    const Entries e = entriesIn(folders);
    if (e.user.empty()) return std::string("no home folder");
    return on ? turnOn(e, program) : turnOff(e);
}

std::string runningProgramPath() {
    if (const char* image = std::getenv("APPIMAGE"); image && image[0] == '/' && isFile(image)) return image;
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no terminator and cuts a long path silently. A result that fills all 4096
    // bytes may be cut, so it is given up.
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
    buffer.resize(static_cast<std::size_t>(n));
    // A program replaced while it runs (an upgrade) reads as "... (deleted)".
    constexpr std::string_view deleted = " (deleted)";
    // The full name is tried first, because a file may really end in " (deleted)". Otherwise
    // "/usr/bin/kelvo (deleted)" loses its last 10 characters, and the rest is returned only if a
    // file is there now.
    if (buffer.ends_with(deleted) && !isFile(buffer)) {
        std::string before = buffer.substr(0, buffer.size() - deleted.size());
        if (isFile(before)) return before;
    }
    return buffer;
}

} // namespace kelvo::platform
