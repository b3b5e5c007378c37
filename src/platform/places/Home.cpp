#include "platform/places/Home.h"

#include "platform/places/PathText.h"

#include <fstream>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kelvo::platform {
namespace {

std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string passwdHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !pw.pw_dir) return {};
    return pw.pw_dir;
}

bool usable(const std::string& home) {
    if (home.empty() || home.front() != '/') return false;
    if (home.find_first_not_of('/') == std::string::npos) return false;  // "/" or "//"
    struct stat st {};
    return ::stat(home.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Every folder read from the environment or user-dirs.dirs is kept in the
// guard's normal form ("//", "/./", "/../" and a trailing "/" resolved), so
// each path built on it is canonical: the guard's prefix tests and the Trash's
// exact-spelling test then agree with what was written. Relative text stays
// as it is, for the callers to refuse.
std::string canonical(const std::string& p) { return !p.empty() && p.front() == '/' ? normalizePath(p) : p; }

// The home folder as the environment spells it and as it really lies.
struct HomeSpellings {
    std::string given;     // normal form, links not resolved
    std::string resolved;  // "" when unusable
};

HomeSpellings readHome() {
    HomeSpellings h;
    h.given = envOr("HOME");
    if (h.given.empty()) h.given = passwdHome();
    h.given = canonical(h.given);
    if (!usable(h.given)) return h;
    // Resolved once, here: a linked home then works like its target
    // everywhere, and every path built on it is the one the kernel reports
    // (a .trashinfo written on another file system names the resolved place).
    std::string real = resolvedPath(h.given);
    if (usable(real)) h.resolved = std::move(real);
    return h;
}

std::once_flag homeOnce;
HomeSpellings homeCache;

const HomeSpellings& home() {
    std::call_once(homeOnce, [] { homeCache = readHome(); });
    return homeCache;
}

std::string xdgBase(const char* var, const char* fallback) {
    std::string v = envOr(var);
    if (!v.empty() && v.front() == '/') return onResolvedHome(canonical(v));
    const std::string& h = homeFolder();
    return h.empty() ? std::string() : h + fallback;
}

} // namespace

std::string onResolvedHome(std::string path) {
    const HomeSpellings& h = home();
    if (h.resolved.empty() || h.given == h.resolved || !isAtOrInside(path, h.given)) return path;
    return h.resolved + path.substr(h.given.size());
}

std::string readHomeFolder() { return readHome().resolved; }

const std::string& homeFolder() { return home().resolved; }

void reloadHomeFolder() {
    home();  // make sure the once-initialisation has happened
    homeCache = readHome();
}

std::string xdgDataHome() { return xdgBase("XDG_DATA_HOME", "/.local/share"); }
std::string xdgCacheHome() { return xdgBase("XDG_CACHE_HOME", "/.cache"); }
std::string xdgConfigHome() { return xdgBase("XDG_CONFIG_HOME", "/.config"); }

std::optional<std::string> xdgUserDir(const std::string& key) {
    const std::string& home = homeFolder();
    if (home.empty()) return std::nullopt;
    std::ifstream in(xdgConfigHome() + "/user-dirs.dirs");
    const std::string prefix = "XDG_" + key + "_DIR=";
    std::string line, value;
    bool found = false;
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        value = line.substr(prefix.size());
        found = true;  // the last assignment wins, as in the shell
    }
    if (!found) return std::nullopt;
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    else if (value.empty() || value.front() != '/') return std::nullopt;
    value = onResolvedHome(canonical(value));
    if (value == home) return std::nullopt;  // a user folder set to home itself means "disabled"
    return value;
}

} // namespace kelvo::platform
