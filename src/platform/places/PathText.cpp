/*
 * Splits, compares and rewrites paths as text, with a smaller group that asks the file system.
 * normalizePath gives the spelling the prefix tests rely on, and parentOf and lastComponent take
 * it apart. resolvedPlace chains these: it normalises, sets the last component aside, resolves the
 * parent through resolvedAsFarAsExists and joins the two again. A failed lookup comes back as an
 * empty string, so test for that before building on a result.
 */
#include "platform/places/PathText.h"

#include "platform/places/Home.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <cstdint>
#include <sys/stat.h>
#include <vector>

namespace kelvo::platform {
namespace {

std::string currentFolder() {
    std::vector<char> buf(4096);
    for (;;) {
        if (::getcwd(buf.data(), buf.size())) return std::string(buf.data());
        // Only ERANGE means the buffer was too small; it doubles until it has passed 1 MiB, then
        // the folder counts as unreadable.
        if (errno != ERANGE || buf.size() > (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
}

std::string_view withoutTrailingSlashes(std::string_view p) {
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    return p;
}

} // namespace

std::string normalizePath(std::string_view path) {
    if (path.empty()) return {};
    // Declared outside the branch because `path` becomes a view into it and is read to the end.
    std::string joined;
    if (path.front() != '/') {
        std::string cwd = currentFolder();
        if (cwd.empty() || cwd.front() != '/') return {};
        joined = cwd + "/" + std::string(path);
        path = joined;
    }
    // Each kept component's start in `out`, so ".." can step back.
    std::string out;
    std::vector<std::size_t> starts;
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        std::size_t end = path.find('/', i);
        if (end == std::string_view::npos) end = path.size();
        std::string_view comp = path.substr(i, end - i);
        i = end;
        if (comp.empty() || comp == ".") continue;
        if (comp == "..") {
            if (!starts.empty()) {
                // Cuts the last kept component with its slash: in "/a/b/../c" `out` goes from
                // "/a/b" back to "/a", then to "/a/c".
                out.resize(starts.back());
                starts.pop_back();
            }
            continue;
        }
        starts.push_back(out.size());
        out += '/';
        out += comp;
    }
    return out.empty() ? std::string("/") : out;
}

std::string parentOf(std::string_view path) {
    path = withoutTrailingSlashes(path);
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    // Keeps the slash in the cut so that "/a" leaves "/" and not nothing.
    std::string_view parent = withoutTrailingSlashes(path.substr(0, slash + 1));
    return std::string(parent.empty() ? "/" : parent);
}

std::string lastComponent(std::string_view path) {
    path = withoutTrailingSlashes(path);
    if (path == "/") return {};
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool isInside(std::string_view path, std::string_view folder) {
    path = withoutTrailingSlashes(path);
    folder = withoutTrailingSlashes(folder);
    if (folder.empty()) return false;
    if (folder == "/") return path.size() > 1 && path.front() == '/';
    // The slash after the prefix keeps "/ab" from counting as inside "/a".
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

bool isAtOrInside(std::string_view path, std::string_view folder) {
    folder = withoutTrailingSlashes(folder);
    return (!folder.empty() && withoutTrailingSlashes(path) == folder) || isInside(path, folder);
}

std::string composedForm(std::string_view text) {
    bool ascii = true;
    for (unsigned char c : text) ascii = ascii && c < 0x80;
    // ASCII is already composed, so ICU is needed only for other text.
    if (ascii) return std::string(text);
    // Only well-formed UTF-8 is converted: ICU would replace stray bytes.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return std::string(text);
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    icu::UnicodeString composed = nfc->normalize(icu::UnicodeString::fromUTF8(text), status);
    if (U_FAILURE(status)) return std::string(text);
    std::string out;
    composed.toUTF8String(out);
    return out;
}

std::string displayPath(std::string_view path, std::string_view home) {
    if (home.empty() || path.substr(0, home.size()) != home) return std::string(path);
    return "~" + std::string(path.substr(home.size()));
}

std::string displayPath(std::string_view path) { return displayPath(path, homeFolder()); }

std::string resolvedPath(const std::string& path) {
    char* r = ::realpath(path.c_str(), nullptr);
    if (!r) return {};
    std::string out(r);
    // With a null buffer realpath allocates the result, which must be freed here.
    std::free(r);
    return out;
}

} // namespace kelvo::platform

namespace kelvo::platform {

std::string resolvedAsFarAsExists(const std::string& path) {
    if (path.empty() || path.front() != '/') return {};
    std::string head = path;
    std::string tail;  // the missing components, each with its leading "/"
    for (;;) {
        errno = 0;
        std::string r = resolvedPath(head);
        // A root result is left out before a tail: "/" and "/new" give "/new", not "//new".
        if (!r.empty()) return r == "/" && !tail.empty() ? tail : r + tail;
        // Only a level that is not there at all may be passed over; anything
        // that exists but will not resolve could lead anywhere.
        struct stat st {};
        // Both calls must report ENOENT: realpath also gives it for a dangling link, which lstat
        // still finds, and passing over such a link would lose where it points.
        if (errno != ENOENT || ::lstat(head.c_str(), &st) == 0 || errno != ENOENT) return {};
        if (head == "/") return {};
        // Moves one level up: for "/a/b/c" with only "/a" present, the tail grows to "/c", then
        // "/b/c", and the result is "/a/b/c" if "/a" is no link.
        tail.insert(0, "/" + lastComponent(head));
        head = parentOf(head);
    }
}

std::string resolvedPlace(std::string_view path) {
    const std::string p = normalizePath(path);
    const std::string last = lastComponent(p);
    // Also catches the empty result of a failed normalizePath; past here `p` is absolute and has a
    // parent.
    if (last.empty()) return {};
    const std::string parent = resolvedAsFarAsExists(parentOf(p));
    if (parent.empty()) return {};
    return parent == "/" ? "/" + last : parent + "/" + last;
}

} // namespace kelvo::platform
