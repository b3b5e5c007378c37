#include "platform/Wording.h"

#include <array>
#include <cctype>

namespace kelvo::platform {
namespace {

struct Replacement {
    std::string_view from;
    std::string_view to;
};

// Longer phrases come before the words they contain, so the first match at a
// position is the most precise one.
constexpr std::array<Replacement, 25> linuxWords{{
    {"macOS doesn't let apps list other apps' login items directly. Press the button to ask System Events (macOS will ask your permission), or manage them in System Settings.",
     "Login items are the autostart entries your desktop session starts when you log in. Press the button to list them, or manage them in your autostart folder."},
    {"macOS couldn't change this (it works for the packaged app)", "Kelvo couldn't change this"},
    {"Open Login Items Settings", "Open Autostart Folder"},
    {"Launch agents", "User services"},
    {"launch agents", "user services"},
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
    {"Application Support/Kelvo", "~/.local/share/Kelvo"},
    {"System Settings", "your desktop's settings"},
    {"System Events", "the desktop session"},
    {"your Mac", "your computer"},
    {"this Mac", "this computer"},
    {"Mac", "computer"},
    {"macOS", "the system"},
    {"Apple's", "the system's"},
    {"Apple", "the system"},
}};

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
        std::string to(hit->to);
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
