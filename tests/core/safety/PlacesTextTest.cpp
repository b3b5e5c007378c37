// What "How Kelvo Works" says Kelvo will not touch, held against the guard: on
// the linux profile every place the text names must really be protected, and
// what it says may move must really be movable.
#include "core/safety/Safety.h"
#include "platform/places/Wording.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

using namespace kelvo;
using kelvo::testing::FixtureHome;

namespace {

const char* const placesText =
    "The system volume and anything under /System, /usr or /bin; your Photos library; the Mail database; and "
    "iCloud Drive and its placeholder files.";

// The absolute and "~/" paths a text names, with "~" expanded.
std::vector<std::string> pathsNamed(const std::string& text, const std::string& home) {
    std::vector<std::string> out;
    const std::regex path(R"((^|[\s(])(~?/[A-Za-z0-9._/-]*[A-Za-z0-9_]))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), path); it != std::sregex_iterator(); ++it) {
        std::string p = (*it)[2];
        out.push_back(p.front() == '~' ? home + p.substr(1) : p);
    }
    return out;
}

} // namespace

TEST(PlacesText, EveryPathNamedOnLinuxIsProtectedWithEverythingInside) {
    FixtureHome fx(platform::ProfileKind::linux);
    const std::string text = platform::localWording(placesText, platform::ProfileKind::linux);
    ASSERT_NE(text, placesText);
    const std::vector<std::string> named = pathsNamed(text, fx.home());
    ASSERT_FALSE(named.empty()) << text;
    for (const std::string& p : named) {
        EXPECT_TRUE(Safety::isProtected(p)) << p;
        EXPECT_TRUE(Safety::isProtected(p + "/inside/a-file")) << p;
    }
    // The secrets folders the linux guard adds are all among them.
    for (const char* rel : {"/.ssh", "/.gnupg", "/.local/share/keyrings", "/.password-store", "/.thunderbird"})
        EXPECT_NE(std::find(named.begin(), named.end(), fx.home() + rel), named.end()) << rel;
}

TEST(PlacesText, LinuxHomeFoldersAreProtectedAsThemselvesOnly) {
    FixtureHome fx(platform::ProfileKind::linux);
    const std::string text = platform::localWording(placesText, platform::ProfileKind::linux);
    ASSERT_NE(text.find("your home folder itself and its desktop, documents, downloads, music, pictures and videos "
                        "folders (what is inside them moves only when you choose it)"),
              std::string::npos)
        << text;
    // A localised folder from user-dirs.dirs counts as the pictures folder.
    fx.write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_TRUE(Safety::isProtected(fx.home()));
    for (const char* name : {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos", "Bilder"}) {
        EXPECT_TRUE(Safety::isProtected(fx.path(name))) << name;
        EXPECT_FALSE(Safety::isProtected(fx.path(std::string(name) + "/old.iso"))) << name;
    }
}
