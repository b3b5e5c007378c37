/*
 * Environment variables and a user-dirs.dirs file in a FixtureHome drive the lookups of the home
 * folder, the XDG folders and the profile's paths. readHomeFolder is checked straight after HOME
 * changes, whereas homeFolder is checked after reloadHomeFolder has taken the new value up. The
 * environment is shared by the whole process, so the tests that change HOME set it back before
 * they end.
 */
#include "platform/places/Home.h"
#include "platform/places/Profile.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kelvo;
using kelvo::testing::FixtureHome;

// An unusable HOME gives an empty string: the root in any of the spellings listed, a relative
// path, or a folder that does not exist. Usable values come back in normal form, so root +
// "/home//user" reads as fx.home().
TEST(Home, FollowsHomeAndRejectsUnusableValues) {
    FixtureHome fx;
    EXPECT_EQ(platform::homeFolder(), fx.home());
    struct Case { std::string value; std::string expected; };
    const std::string parent = fx.root() + "/home";
    for (const Case& c : {Case{fx.home() + "/", fx.home()}, Case{"/", ""}, Case{"//", ""},
                          Case{"relative/home", ""}, Case{fx.home() + "/missing", ""},
                          // Any spelling of it is read in the guard's normal form.
                          Case{parent + "//user", fx.home()}, Case{parent + "/./user/", fx.home()},
                          Case{fx.home() + "/x/..", fx.home()}}) {
        setenv("HOME", c.value.c_str(), 1);
        EXPECT_EQ(platform::readHomeFolder(), c.expected) << c.value;
    }
    // Without this, HOME would keep the last table value, and later code in this process would
    // read that spelling.
    setenv("HOME", fx.home().c_str(), 1);
}

TEST(Home, ALinkedHomeIsReadAsItsTarget) {
    FixtureHome fx;
    std::filesystem::create_directory_symlink(fx.home(), fx.root() + "/linked");
    std::filesystem::create_directory_symlink("/", fx.root() + "/to-root");
    const std::string linked = fx.root() + "/linked";
    setenv("HOME", linked.c_str(), 1);
    setenv("XDG_CACHE_HOME", (linked + "/.cache").c_str(), 1);
    // An empty variable counts as unset, so xdgDataHome falls back to .local/share below the
    // resolved home.
    setenv("XDG_DATA_HOME", "", 1);
    // The reload must follow the setenv calls, because homeFolder is expected to show the link's
    // target from here on.
    platform::reloadHomeFolder();
    EXPECT_EQ(platform::homeFolder(), fx.home());
    // Folders written through the link are spelt through the target too.
    EXPECT_EQ(platform::xdgCacheHome(), fx.home() + "/.cache");
    EXPECT_EQ(platform::xdgDataHome(), fx.home() + "/.local/share");
    EXPECT_EQ(platform::currentProfile().homeTrashFiles(), fx.home() + "/.local/share/Trash/files");
    // The link's spelling is used twice here: in the value inside the file and in XDG_CONFIG_HOME,
    // through which the file is found. The folder must still come back below the target.
    fx.write(".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"" + linked + "/Telechargements\"\n");
    setenv("XDG_CONFIG_HOME", (linked + "/.config").c_str(), 1);
    EXPECT_EQ(platform::xdgUserDir("DOWNLOAD"), fx.home() + "/Telechargements");
    // Only a whole leading component is exchanged. With the link at root + "/linked",
    // "/linked/a/b" moves to the home, but "/linkedish/a" merely shares its first letters.
    EXPECT_EQ(platform::onResolvedHome(linked + "/a/b"), fx.home() + "/a/b");
    EXPECT_EQ(platform::onResolvedHome(linked + "ish/a"), linked + "ish/a");  // another folder

    // A link to "/" is no more usable than "/" itself.
    setenv("HOME", (fx.root() + "/to-root").c_str(), 1);
    EXPECT_EQ(platform::readHomeFolder(), "");
    // HOME goes back first and the reload comes second, since the reload works from the value HOME
    // has at that moment.
    setenv("HOME", fx.home().c_str(), 1);
    platform::reloadHomeFolder();
}

TEST(Profile, LinuxRowsFollowXdg) {
    FixtureHome fx;
    // The profile is fetched once and asked again after each rewrite of user-dirs.dirs. The
    // changing answers show that downloadsDir follows the file's present content and not the first
    // result.
    const auto& p = platform::currentProfile();
    EXPECT_EQ(p.storageDir(), fx.home() + "/.local/share/Kelvo");
    EXPECT_EQ(p.homeTrashFiles(), fx.home() + "/.local/share/Trash/files");
    EXPECT_EQ(p.downloadsDir(), fx.home() + "/Downloads");
    // "$HOME" in a value is replaced by the home folder. The music entry then names the home
    // itself, which gives no folder at all.
    fx.write(".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Telechargements\"\nXDG_MUSIC_DIR=\"$HOME/\"\n");
    EXPECT_EQ(p.downloadsDir(), fx.home() + "/Telechargements");
    EXPECT_EQ(platform::xdgUserDir("MUSIC"), std::nullopt);  // home itself: disabled
    fx.write(".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"/srv/downloads\"\n");
    EXPECT_EQ(p.downloadsDir(), fx.home() + "/Downloads");  // outside home: not used
}

// Each row pairs a variable with the function that reads it, so one loop covers three readers.
// Doubled slashes, "." and ".." must all vanish, or the same folder would compare as different
// text elsewhere.
TEST(Profile, XdgBaseFoldersAreReadInNormalForm) {
    FixtureHome fx;
    struct Case { const char* var; std::string value; std::string (*read)(); std::string expected; };
    const std::string h = fx.home();
    for (const Case& c : {
             Case{"XDG_DATA_HOME", h + "/.local//share", platform::xdgDataHome, h + "/.local/share"},
             Case{"XDG_DATA_HOME", h + "/.local/./share/", platform::xdgDataHome, h + "/.local/share"},
             Case{"XDG_CACHE_HOME", h + "//.cache//", platform::xdgCacheHome, h + "/.cache"},
             Case{"XDG_CONFIG_HOME", h + "/x/../.config", platform::xdgConfigHome, h + "/.config"},
         }) {
        setenv(c.var, c.value.c_str(), 1);
        EXPECT_EQ(c.read(), c.expected) << c.var << "=" << c.value;
    }
    // The data folder is set again to an untidy spelling to check that a path built on it, here
    // the trash, is tidy as well.
    setenv("XDG_DATA_HOME", (h + "/.local//share").c_str(), 1);
    EXPECT_EQ(platform::currentProfile().homeTrashFiles(), h + "/.local/share/Trash/files");
    fx.write(".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME//Telechargements/\"\n");
    EXPECT_EQ(platform::xdgUserDir("DOWNLOAD"), h + "/Telechargements");
}

// The kind given to the fixture selects the rows that currentProfile returns, so the mac paths can
// be checked on another platform. The trash here has no "files" folder below it, unlike the linux
// one.
TEST(Profile, MacRowsAsDesigned) {
    FixtureHome fx(platform::ProfileKind::mac);
    const auto& p = platform::currentProfile();
    EXPECT_EQ(p.storageDir(), fx.home() + "/Library/Application Support/Kelvo");
    EXPECT_EQ(p.homeTrashFiles(), fx.home() + "/.Trash");
    EXPECT_EQ(p.volumePath(), "/");
}
