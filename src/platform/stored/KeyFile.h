#pragma once
// Readers of the two "key file" formats Kelvo looks into: freedesktop desktop
// entries (applications, autostart entries, the entry inside an AppImage) and
// systemd unit files. Both are groups ("[Desktop Entry]", "[Service]") of
// "Key=Value" lines; they differ in comments, escapes and line continuation:
//   - desktop entry: "#" comments; values unescape \s \n \t \r \\; a key may
//     carry a locale ("Name[de_DE]"); the first of repeated keys counts;
//   - systemd unit: "#" and ";" comments; a line ending in "\" continues on
//     the next; values are kept as written; repeated keys are all kept
//     (an empty assignment clears the list, as systemd does).
// Reading never fails loudly: text that is not a key file gives nothing.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo::platform {

class KeyFile {
public:
    enum class Syntax { desktopEntry, systemdUnit };

    // Nothing when the text has no group, or a key line stands before the first group.
    static std::optional<KeyFile> parse(std::string_view text, Syntax syntax = Syntax::desktopEntry);
    // The same for a regular file (links not followed, never a FIFO), read up to 1 MiB.
    static std::optional<KeyFile> readFile(const std::string& path, Syntax syntax = Syntax::desktopEntry);

    // The value of `key` (with no locale) in `group`.
    std::optional<std::string> value(std::string_view group, std::string_view key) const;
    // Every value of a repeated key, in file order (systemd units).
    std::vector<std::string> values(std::string_view group, std::string_view key) const;
    // The value for the first of `locales` (see localeCandidates) that the
    // group has as "key[locale]", else the plain value.
    std::optional<std::string> localized(std::string_view group, std::string_view key,
                                         const std::vector<std::string>& locales) const;
    // A Boolean key: true only for the value "true".
    bool flag(std::string_view group, std::string_view key) const;
    bool hasGroup(std::string_view group) const;

private:
    // group -> (key with its locale suffix, value) in file order
    std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>> groups_;
};

// The locale keys to try for a POSIX locale name, best first, as the desktop
// entry rules match them: "de_DE.UTF-8@euro" gives "de_DE@euro", "de_DE",
// "de@euro", "de". "C" and "POSIX" give none.
std::vector<std::string> localeCandidates(std::string_view posixLocale);

// The user's message locale from LC_ALL, LC_MESSAGES, then LANG (the first set
// and not empty), as localeCandidates.
std::vector<std::string> userLocaleCandidates();

// The arguments of a desktop entry's Exec value (already unescaped as a
// string): split at unquoted blanks; double-quoted arguments may hold blanks
// and escape \" \` \$ \\ ; "%%" stands for "%". Field codes (%f, %U, ...) are
// kept as they are. Nothing when a quote is left open.
std::optional<std::vector<std::string>> splitExec(std::string_view exec);

// One argument quoted for an Exec value, as it is written in a desktop entry
// file: quoted when it holds a reserved character, with the Exec escapes, then
// the string escapes of the file format (so "\" is written "\\\\").
std::string execArgumentForFile(std::string_view argument);

} // namespace kelvo::platform
