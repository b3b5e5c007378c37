#include "platform/places/Wording.h"

#include "platform/places/PathText.h"

#include <array>
#include <cctype>

namespace kelvo::platform {
namespace {

struct Replacement {
    std::string_view from;
    std::string_view to;
};

// Stands for Kelvo's own storage folder as the profile finds it now, shown
// with "~" for the home folder.
constexpr std::string_view storageFolder = "\x01storage folder";

// Longer phrases come before the words they contain, so the first match at a
// position is the most precise one. Whole sentences come first: where the
// original sentence speaks of places or permissions Linux does not have, it is
// replaced by what Kelvo really does here.
// A plain array, sized by its rows.
constexpr Replacement linuxWords[] = {
    {"The system volume and anything under /System, /usr or /bin; your Photos library; the Mail database; and "
     "iCloud Drive and its placeholder files.",
     "The system: anything under /usr, /bin, /sbin or /etc; your home folder itself and its desktop, documents, "
     "downloads, music, pictures and videos folders (what is inside them moves only when you choose it); your keys "
     "and secrets in ~/.ssh, ~/.gnupg, ~/.local/share/keyrings and ~/.password-store; and your Thunderbird mail in "
     "~/.thunderbird."},
    {"It uses the system's Move to Trash, shows you the full list with checkboxes and Quick Look first,",
     "It shows you the full list with checkboxes and a preview inside Kelvo first, moves the files to the "
     "freedesktop Trash (the one your file manager shows),"},
    {"Optional. Without it Kelvo scans only what macOS allows and says so.",
     "There is no such permission to grant here: Kelvo reads whatever your user account may read and quietly "
     "leaves out what it cannot open."},
    {"macOS protects some folders, such as Mail downloads and parts of Library. Granting Full Disk Access lets "
     "Kelvo see them. Without it, Kelvo still works and simply scans what macOS allows.",
     "There is no such permission to grant here: Kelvo sees every folder your user account may read and simply "
     "leaves out what it cannot open."},
    {"Full Disk Access (optional)", "File access"},
    {"Full Disk Access is on", "Kelvo can read your files"},
    // The notes shown only while the permission is missing (never here, where
    // there is none) keep its name; as a title it is what onboarding calls it.
    {"Full Disk Access isn't granted", "Full Disk Access isn't granted"},
    {"Full Disk Access", "File access"},
    {"Your Photos library is never touched.",
     "Only picture files are picked, never a photo app's catalogue or anything in a hidden folder."},
    {"The menu bar item", "The tray icon"},
    {"macOS doesn't let apps list other apps' login items directly. Press the button to ask System Events (macOS will ask your permission), or manage them in System Settings.",
     "Login items are the autostart entries your desktop session starts when you log in. Press the button to list them, or manage them in your autostart folder."},
    {"macOS couldn't change this (it works for the packaged app)", "Kelvo couldn't change this"},
    {"Open Login Items Settings", "Open Autostart Folder"},
    {"Launch agents", "User services"},
    {"launch agents", "user services"},
    {"Installers (.dmg, .pkg)", "Installers (.iso, .dmg, .pkg)"},
    {"Foundation Models", "Language model"},
    {"Apple's Vision framework", "Kelvo's own image analysis"},
    {"Apple's on-device language model", "an on-device language model"},
    {"an Apple app", "a system app"},
    {"Mac storage assistant", "storage assistant for Linux"},
    {"empty the Trash in Finder", "empty the Trash in your file manager"},
    {"Empty it yourself in Finder", "Empty it yourself in your file manager"},
    {"Reveal in Finder", "Show in File Manager"},
    {"reveal it in Finder", "show it in your file manager"},
    {"in Finder", "in your file manager"},
    {"the Finder", "the file manager"},
    {"Finder", "File Manager"},
    {"Application Support/Kelvo", storageFolder},
    {"System Settings", "your desktop's settings"},
    {"System Events", "the desktop session"},
    {"your Mac", "your computer"},
    {"this Mac", "this computer"},
    {"Mac", "computer"},
    {"macOS", "the system"},
    {"Apple's", "the system's"},
    {"Apple", "the system"},
};

// Whether the code point starting at `pos` is part of a word: ASCII letters,
// digits and "_", and any other non-ASCII character except general
// punctuation (U+2000..U+206F: dashes, quotes, the ellipsis) and U+00A0.
bool isWordAt(std::string_view text, std::size_t pos) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) return std::isalnum(c) || c == '_';
    const auto next = pos + 1 < text.size() ? static_cast<unsigned char>(text[pos + 1]) : 0;
    if (c == 0xE2 && (next == 0x80 || next == 0x81)) return false;
    if (c == 0xC2 && next == 0xA0) return false;
    return true;
}

// The same for the code point that ends just before `pos`.
bool isWordBefore(std::string_view text, std::size_t pos) {
    if (pos == 0) return false;
    std::size_t start = pos - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return isWordAt(text, start);
}

// A sentence starts here: the text's start, or after ". ", "! ", "? " or a newline.
bool atSentenceStart(std::string_view text, std::size_t pos) {
    std::size_t i = pos;
    while (i > 0 && text[i - 1] == ' ') --i;
    if (i == 0) return true;
    char c = text[i - 1];
    return (c == '.' || c == '!' || c == '?' || c == '\n') && i < pos;
}

// The storage folder as the user would find it ("~/.local/share/Kelvo" unless
// XDG_DATA_HOME moves it); the usual place when there is no usable home.
std::string shownStorageFolder(ProfileKind kind) {
    const std::string dir = Profile{kind}.storageDir();
    return dir.empty() ? std::string("~/.local/share/Kelvo") : displayPath(dir);
}

} // namespace

std::string localWording(std::string_view text, ProfileKind kind) {
    if (kind == ProfileKind::mac) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        const bool wordStart = !isWordBefore(text, i);
        const Replacement* hit = nullptr;
        if (wordStart) {
            for (const Replacement& r : linuxWords) {
                if (text.compare(i, r.from.size(), r.from) != 0) continue;
                const std::size_t after = i + r.from.size();
                if (after < text.size() && isWordAt(text, after)) continue;
                hit = &r;
                break;
            }
        }
        if (!hit) {
            out += text[i++];
            continue;
        }
        std::string to = hit->to == storageFolder ? shownStorageFolder(kind) : std::string(hit->to);
        // "macOS protects ..." at a sentence start becomes "The system protects ...".
        if (atSentenceStart(text, i) && !to.empty() && std::islower(static_cast<unsigned char>(to[0])))
            to[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(to[0])));
        out += to;
        i += hit->from.size();
    }
    return out;
}

std::string localWording(std::string_view text) { return localWording(text, currentProfile().kind); }

} // namespace kelvo::platform
