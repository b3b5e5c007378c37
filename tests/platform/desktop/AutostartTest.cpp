/*
 * Checks the listing of autostart entries and the switch that opens Kelvo at login, on entry files
 * laid out in a fixture home. autostartNames takes folders in order of precedence, the locales and
 * the session's desktops, and gives the names of what the session would start. setOpenAtLogin
 * changes the user's entry and returns nullopt or an error text; openAtLoginEnabled reads the
 * state back, so many tests alternate the two and compare the file's text as well. PATH,
 * XDG_CURRENT_DESKTOP and APPIMAGE belong to the whole process, so tests that set them put them
 * back or clear them at the end.
 */
#include "platform/desktop/AutostartEntries.h"
#include "platform/stored/KeyFile.h"
#include "platform/desktop/OpenAtLogin.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace kelvo::platform;
using kelvo::testing::FixtureHome;

namespace {

// Type is part of the frame because an entry without it is not started. The lines passed in bring
// their own line ends.
std::string entry(const std::string& lines) { return "[Desktop Entry]\nType=Application\n" + lines; }

TEST(Autostart, TheUsersEntriesShadowTheSystemsAndHiddenOnesAreLeftOut) {
    FixtureHome home;
    const std::string user = home.mkdir("user"), system = home.mkdir("system");
    home.write("system/clock.desktop", entry("Name=System Clock\nExec=clock\n"));
    home.write("user/clock.desktop", entry("Name=My Clock\nExec=clock --mine\n"));
    home.write("system/updates.desktop", entry("Name=Updates\n"));
    home.write("user/updates.desktop", entry("Name=Updates\nHidden=true\n"));  // the user turned it off
    home.write("system/hidden.desktop", entry("Name=Hidden\nHidden=true\n"));
    home.write("system/chat.desktop", entry("Name=Chat\nName[de]=Plaudern\nName[fr_FR]=Bavarder\n"));
    home.write("user/nameless.desktop", entry("Exec=nameless\n"));
    home.write("user/notes.txt", entry("Name=Not an entry\n"));
    home.write("user/.desktop", entry("Name=No name at all\n"));
    home.write("user/broken.desktop", "Name=before any group\n");
    home.mkdir("user/folder.desktop");
    const std::string target = home.write("elsewhere/linked.desktop", entry("Name=Linked\n"));
    ASSERT_EQ(::symlink(target.c_str(), home.path("user/linked.desktop").c_str()), 0);

    // de_AT.UTF-8 falls back to de, so Chat is listed under its German name. The folder that does
    // not exist is no failure.
    AutostartNames read = autostartNames({user, system, home.path("missing")}, localeCandidates("de_AT.UTF-8"), {});
    EXPECT_FALSE(read.failed);
    // The order follows the file names chat, clock, linked and nameless, not the names shown. An
    // entry without Name goes by its file name. The text file, the one with nothing before
    // .desktop, the one whose key precedes any group and the folder are passed over.
    EXPECT_EQ(read.names, (std::vector<std::string>{"Plaudern", "My Clock", "Linked", "nameless"}));
    // Read alone, the system folder does list Updates, so it was the user's hidden entry that
    // removed it above.
    EXPECT_EQ(autostartNames({system}, {}, {}).names, (std::vector<std::string>{"Chat", "System Clock", "Updates"}));
}

TEST(Autostart, AFolderThatCannotBeListedFails) {
    FixtureHome home;
    home.write("system/chat.desktop", entry("Name=Chat\n"));
    const std::string notAFolder = home.write("user", "a file where a folder should be");
    AutostartNames read = autostartNames({notAFolder, home.path("system")}, {}, {});
    // The failure is reported but does not end the reading: the second folder still contributes
    // Chat.
    EXPECT_TRUE(read.failed);
    EXPECT_EQ(read.names, std::vector<std::string>{"Chat"});
    ASSERT_EQ(::symlink(home.path("nowhere").c_str(), home.path("dangling").c_str()), 0);
    EXPECT_FALSE(autostartNames({home.path("dangling")}, {}, {}).failed);  // as missing
}

TEST(Autostart, TheUserFolderComesFirst) {
    FixtureHome home;
    EXPECT_EQ(autostartFolders(), (std::vector<std::string>{home.path(".config/autostart"), "/etc/xdg/autostart"}));
}

TEST(OpenAtLogin, OnWritesTheEntryAndOffRemovesIt) {
    FixtureHome home;
    const std::string program = home.path("My Apps/kelvo (beta) 'x' & co");
    const std::string path = home.path(".config/autostart/app.kelvo.Kelvo.desktop");
    EXPECT_EQ(openAtLoginEntryPath(), path);
    EXPECT_FALSE(openAtLoginEnabled());

    EXPECT_EQ(setOpenAtLogin(true, program), std::nullopt);  // creates ~/.config/autostart as well
    EXPECT_TRUE(openAtLoginEnabled());
    // The Exec= line gives back exactly the program, however odd its name.
    std::optional<KeyFile> written = KeyFile::readFile(path);
    ASSERT_TRUE(written);
    std::optional<std::string> exec = written->value("Desktop Entry", "Exec");
    ASSERT_TRUE(exec);
    // Splitting undoes the quoting. A single element shows that the blanks did not break the path
    // into arguments.
    EXPECT_EQ(splitExec(*exec), std::optional(std::vector<std::string>{program}));
    EXPECT_EQ(written->value("Desktop Entry", "Type"), "Application");

    // Hidden=true turns it off as the session sees it.
    kelvo::testing::writeFile(path, openAtLoginEntryText(program) + "Hidden=true\n");
    EXPECT_FALSE(openAtLoginEnabled());
    // The file is already there, so on must also undo the hiding and not stop at finding an entry.
    EXPECT_EQ(setOpenAtLogin(true, program), std::nullopt);
    EXPECT_TRUE(openAtLoginEnabled());

    EXPECT_EQ(setOpenAtLogin(false, program), std::nullopt);
    EXPECT_FALSE(openAtLoginEnabled());
    // With no other copy to shadow, off deletes the file instead of leaving a hidden entry behind.
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
    EXPECT_EQ(setOpenAtLogin(false, program), std::nullopt);  // nothing to remove is no failure
}

// Entries of a session whose desktops are "ubuntu:GNOME", each alone in the
// user's folder: whether the session starts it.
TEST(Autostart, OnlyTheEntriesTheSessionStartsAreListed) {
    FixtureHome home;
    const std::string runnable = home.write("bin/tool", "#!/bin/sh\n");
    ASSERT_EQ(::chmod(runnable.c_str(), 0755), 0);
    home.write("bin/not-runnable", "data");
    // The fixture's folder is on PATH so that TryExec=tool can be found by its bare name.
    const std::string path = std::string(home.path("bin")) + ":/usr/bin:/bin";
    const char* savedPath = std::getenv("PATH");
    // Copied now, because changing the variable may invalidate the pointer that getenv returned.
    const std::string saved = savedPath ? savedPath : "";
    ::setenv("PATH", path.c_str(), 1);
    struct Case {
        const char* what;
        std::string text;
        bool starts;
    };
    // Type is left out so that each case can add its own, or do without.
    const std::string app = "[Desktop Entry]\nName=X\nExec=x\n";
    // The session's desktops are tried in order, ubuntu before GNOME. With OnlyShowIn=ubuntu and
    // NotShowIn=GNOME, ubuntu matches first and the entry starts; with OnlyShowIn=KDE;GNOME,
    // ubuntu is in no list and GNOME decides.
    const Case cases[] = {
        {"a plain application", app + "Type=Application\n", true},
        {"no Type", app, false},
        {"a link entry", app + "Type=Link\n", false},
        {"Hidden", app + "Type=Application\nHidden=true\n", false},
        {"Hidden=false", app + "Type=Application\nHidden=false\n", true},
        {"the GNOME key off", app + "Type=Application\nX-GNOME-Autostart-enabled=false\n", false},
        {"the GNOME key on", app + "Type=Application\nX-GNOME-Autostart-enabled=true\n", true},
        {"only in KDE", app + "Type=Application\nOnlyShowIn=KDE;\n", false},
        {"only in GNOME", app + "Type=Application\nOnlyShowIn=KDE;GNOME;\n", true},
        {"not in GNOME", app + "Type=Application\nNotShowIn=GNOME;\n", false},
        {"not in XFCE", app + "Type=Application\nNotShowIn=XFCE\n", true},
        {"the first desktop named decides", app + "Type=Application\nOnlyShowIn=ubuntu;\nNotShowIn=GNOME;\n", true},
        {"TryExec on PATH", app + "Type=Application\nTryExec=tool\n", true},
        {"TryExec absolute", app + "Type=Application\nTryExec=" + runnable + "\n", true},
        {"TryExec missing", app + "Type=Application\nTryExec=no-such-tool-here\n", false},
        {"TryExec not runnable", app + "Type=Application\nTryExec=" + home.path("bin/not-runnable") + "\n", false},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so the folder holds one entry and the result is one
        // name or none.
        home.write("user/x.desktop", c.text);
        const AutostartNames read = autostartNames({home.path("user")}, {}, {"ubuntu", "GNOME"});
        EXPECT_EQ(read.names.size(), c.starts ? 1u : 0u) << c.what;
    }
    // Without a desktop, OnlyShowIn shows nowhere and NotShowIn hides nowhere.
    home.write("user/x.desktop", app + "Type=Application\nOnlyShowIn=GNOME;\n");
    EXPECT_TRUE(autostartNames({home.path("user")}, {}, {}).names.empty());
    home.write("user/x.desktop", app + "Type=Application\nNotShowIn=GNOME;\n");
    EXPECT_EQ(autostartNames({home.path("user")}, {}, {}).names.size(), 1u);
    // A user's entry the session does not start shadows the system's.
    home.write("user/x.desktop", app + "Type=Application\nX-GNOME-Autostart-enabled=false\n");
    home.write("system/x.desktop", app + "Type=Application\n");
    // Which copy counts is settled by file name before asking whether it starts: the user's wins,
    // is then dropped, and the system's copy, which would start, does not step in.
    EXPECT_TRUE(autostartNames({home.path("user"), home.path("system")}, {}, {"GNOME"}).names.empty());
    ::setenv("PATH", saved.c_str(), 1);
}

// Kelvo's own entry, read as the session reads it: the user's entry (through
// a link), else a system copy.
TEST(OpenAtLogin, TheSwitchReadsTheEntryAsTheSessionDoes) {
    FixtureHome home;
    ::setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    // The two folders stand for the user's and the system's, in that order, so the real ones of
    // the machine play no part.
    const std::vector<std::string> folders{home.path("user"), home.path("system")};
    const std::string user = home.path("user/app.kelvo.Kelvo.desktop");
    const std::string system = home.path("system/app.kelvo.Kelvo.desktop");
    const std::string entry = openAtLoginEntryText("/opt/Kelvo/kelvo");
    struct Case {
        const char* what;
        // Puts the files of the case in place. It runs after the folders have been removed, so no
        // case sees another's entries.
        std::function<void()> lay;
        bool on;
    };
    const Case cases[] = {
        {"no entry", [] {}, false},
        {"the user's entry", [&] { kelvo::testing::writeFile(user, entry); }, true},
        {"a system copy alone", [&] { kelvo::testing::writeFile(system, entry); }, true},
        {"a system copy the user hides", [&] {
             kelvo::testing::writeFile(system, entry);
             kelvo::testing::writeFile(user, entry + "Hidden=true\n");
         }, false},
        {"the GNOME key off", [&] {
             kelvo::testing::writeFile(user, "[Desktop Entry]\nType=Application\nExec=kelvo\nX-GNOME-Autostart-enabled=false\n");
         }, false},
        {"a linked entry", [&] {
             const std::string target = home.write("dotfiles/kelvo.desktop", entry);
             // symlink creates no parent folders, and the loop has just removed this one.
             home.mkdir("user");
             // A failed ASSERT inside the lambda returns from the lambda only; the check in the
             // loop still runs.
             ASSERT_EQ(::symlink(target.c_str(), user.c_str()), 0);
         }, true},
        {"a linked entry that is hidden", [&] {
             const std::string target = home.write("dotfiles/kelvo.desktop", entry + "Hidden=true\n");
             home.mkdir("user");
             ASSERT_EQ(::symlink(target.c_str(), user.c_str()), 0);
         }, false},
        {"a dangling link shadows a system copy", [&] {
             kelvo::testing::writeFile(system, entry);
             home.mkdir("user");
             // The link holds the file name although nothing can be read through it. Falling
             // through to the system copy would answer on.
             ASSERT_EQ(::symlink(home.path("nowhere").c_str(), user.c_str()), 0);
         }, false},
        {"only for another desktop", [&] { kelvo::testing::writeFile(user, entry + "OnlyShowIn=KDE;\n"); }, false},
    };
    for (const Case& c : cases) {
        // remove_all takes a path that does not exist as nothing to do, so folders a case never
        // made are no error.
        for (const char* rel : {"user", "system", "dotfiles"}) std::filesystem::remove_all(home.path(rel));
        c.lay();
        EXPECT_EQ(openAtLoginEnabled(folders), c.on) << c.what;
    }
    ::unsetenv("XDG_CURRENT_DESKTOP");
}

TEST(OpenAtLogin, OffWithASystemCopyHidesItAndOnChangesOnlyWhatItNeeds) {
    FixtureHome home;
    const std::vector<std::string> folders{home.path("user"), home.path("system")};
    const std::string user = home.path("user/app.kelvo.Kelvo.desktop");
    // The translated name and the program path serve as markers: they show below whether a user
    // copy was made from this text.
    const std::string systemText = "[Desktop Entry]\nType=Application\nName=Kelvo\nName[de]=Kelvo DE\nExec=/usr/bin/kelvo\n";
    const std::string system = home.write("system/app.kelvo.Kelvo.desktop", systemText);

    EXPECT_TRUE(openAtLoginEnabled(folders));
    EXPECT_EQ(setOpenAtLogin(true, "/usr/bin/kelvo", folders), std::nullopt);  // on already: nothing written
    EXPECT_NE(::access(user.c_str(), F_OK), 0);
    EXPECT_EQ(setOpenAtLogin(false, "/usr/bin/kelvo", folders), std::nullopt);
    EXPECT_FALSE(openAtLoginEnabled(folders));
    EXPECT_EQ(kelvo::testing::readFile(system), systemText);  // untouched
    // Off cannot remove the system's file, so it puts a complete copy with Hidden=true into the
    // user's folder, where it shadows the original by name.
    EXPECT_EQ(kelvo::testing::readFile(user), systemText + "Hidden=true\n");
    EXPECT_EQ(setOpenAtLogin(true, "/usr/bin/kelvo", folders), std::nullopt);
    EXPECT_TRUE(openAtLoginEnabled(folders));
    // Turning it on again takes out the Hidden line but keeps the user's copy, which now equals
    // the system's text.
    EXPECT_EQ(kelvo::testing::readFile(user), systemText);

    // A system copy the session does not start: on is a user copy that it does.
    std::filesystem::remove(user);
    kelvo::testing::writeFile(system, systemText + "X-GNOME-Autostart-enabled=false\n");
    EXPECT_FALSE(openAtLoginEnabled(folders));
    EXPECT_EQ(setOpenAtLogin(true, "/usr/bin/kelvo", folders), std::nullopt);
    EXPECT_TRUE(openAtLoginEnabled(folders));
    // The copy starts from the system's text and has the one key turned from false to true in
    // place, so Name[de] and the order of lines survive.
    EXPECT_EQ(kelvo::testing::readFile(user), systemText + "X-GNOME-Autostart-enabled=true\n");

    // A user's own entry keeps its comments, keys and arguments.
    const std::string mine = "# my autostart\n[Desktop Entry]\nType=Application\nName=Kelvo\nComment[fr]=Le mien\n"
                             "Exec=/usr/bin/kelvo --quiet\nX-GNOME-Autostart-enabled=false\nX-Mine=1\n\n"
                             "[Desktop Action Scan]\nExec=/usr/bin/kelvo --scan\n";
    kelvo::testing::writeFile(user, mine);
    EXPECT_FALSE(openAtLoginEnabled(folders));
    EXPECT_EQ(setOpenAtLogin(true, "/usr/bin/kelvo", folders), std::nullopt);
    // One value differs from mine. Exec already names the requested program, so --quiet stays, and
    // the group after the blank line is left alone.
    EXPECT_EQ(kelvo::testing::readFile(user),
              "# my autostart\n[Desktop Entry]\nType=Application\nName=Kelvo\nComment[fr]=Le mien\n"
              "Exec=/usr/bin/kelvo --quiet\nX-GNOME-Autostart-enabled=true\nX-Mine=1\n\n"
              "[Desktop Action Scan]\nExec=/usr/bin/kelvo --scan\n");
    // Another program: only Exec changes.
    EXPECT_EQ(setOpenAtLogin(true, "/opt/Kelvo/kelvo", folders), std::nullopt);
    std::optional<KeyFile> moved = KeyFile::readFile(user);
    ASSERT_TRUE(moved);
    // A new program replaces the whole Exec value, so --quiet is gone, while the other keys
    // remain.
    EXPECT_EQ(moved->value("Desktop Entry", "Exec"), "/opt/Kelvo/kelvo");
    EXPECT_EQ(moved->value("Desktop Entry", "X-Mine"), "1");
}

TEST(OpenAtLogin, ALinkedEntryStaysALink) {
    FixtureHome home;
    const std::vector<std::string> folders{home.path("user")};
    const std::string target = home.write("dotfiles/kelvo.desktop", openAtLoginEntryText("/usr/bin/kelvo") + "X-Mine=1\n");
    const std::string user = home.path("user/app.kelvo.Kelvo.desktop");
    home.mkdir("user");
    ASSERT_EQ(::symlink(target.c_str(), user.c_str()), 0);
    // Both changes have to be written through the link into its target. Replacing the entry by
    // renaming a new file over it would turn the link into a regular file.
    EXPECT_EQ(setOpenAtLogin(false, "/usr/bin/kelvo", folders), std::nullopt);
    EXPECT_FALSE(openAtLoginEnabled(folders));
    EXPECT_EQ(setOpenAtLogin(true, "/usr/bin/kelvo", folders), std::nullopt);
    EXPECT_TRUE(openAtLoginEnabled(folders));
    struct stat st {};
    // lstat describes the link itself; stat would follow it and report a regular file in either
    // case.
    ASSERT_EQ(::lstat(user.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // Off followed by on brings the target back to its first text, extra key included.
    EXPECT_EQ(kelvo::testing::readFile(target), openAtLoginEntryText("/usr/bin/kelvo") + "X-Mine=1\n");
}

TEST(OpenAtLogin, AProgramPathTheEntryCannotCarryIsRefused) {
    FixtureHome home;
    const std::vector<std::string> folders{home.path("user")};
    // In an Exec line % starts a field code, and the double quote, dollar, backtick and backslash
    // have a meaning inside quotes. The bytes ff fe are not valid UTF-8, and a line break would
    // end the value early.
    for (const std::string program : {"/opt/100%/kelvo", "/opt/\"q\"/kelvo", "/opt/$HOME/kelvo", "/opt/`x`/kelvo",
                                      "/opt/back\\slash/kelvo", "/opt/\xff\xfe/kelvo", "/opt/new\nline/kelvo"}) {
        const std::optional<std::string> error = setOpenAtLogin(true, program, folders);
        ASSERT_TRUE(error) << program;
        // Only the common start is compared, because the rest depends on the character at fault;
        // the full text is checked once below, for %.
        EXPECT_TRUE(error->starts_with("the path of Kelvo's program holds ")) << *error;
        EXPECT_FALSE(openAtLoginEnabled(folders)) << program;
        // The refusal has to come before any write, so that no entry is left behind.
        EXPECT_NE(::access(home.path("user/app.kelvo.Kelvo.desktop").c_str(), F_OK), 0) << program;
    }
    EXPECT_EQ(setOpenAtLogin(true, "/opt/100%/kelvo", folders),
              "the path of Kelvo's program holds the character %, which an autostart entry cannot carry");
    // Blanks, quotes and the like are quoted as the rules say.
    EXPECT_EQ(setOpenAtLogin(true, "/opt/My Apps/it's (x) & <y>/kelvo", folders), std::nullopt);
    EXPECT_TRUE(openAtLoginEnabled(folders));
}

TEST(OpenAtLogin, AFailedChangeSaysWhatFailed) {
    FixtureHome home;
    // With a file in the folder's place, neither the folder can be created nor anything below it
    // reached.
    home.write(".config/autostart", "a file where the folder should be");
    EXPECT_EQ(setOpenAtLogin(true, "/usr/bin/kelvo"), std::optional<std::string>("~/.config/autostart: Not a directory"));
    EXPECT_FALSE(openAtLoginEnabled());
    // A missing entry is no failure for off, but one whose path cannot be reached is. On names the
    // folder it could not make, off the entry itself, both with ~ for the home folder.
    EXPECT_EQ(setOpenAtLogin(false, "/usr/bin/kelvo"),
              std::optional<std::string>("~/.config/autostart/app.kelvo.Kelvo.desktop: Not a directory"));
    // A program without an absolute path is refused as well, whatever the state of the folder.
    EXPECT_TRUE(setOpenAtLogin(true, "relative/kelvo").has_value());
}

TEST(OpenAtLogin, TheRunningProgramIsThisTestOrItsAppImage) {
    char self[4096];
    // readlink adds no terminating zero, so the string is built from the length it returns.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    // Expects that APPIMAGE does not name an existing file in the environment the tests are
    // started from.
    EXPECT_EQ(runningProgramPath(), std::string(self, static_cast<std::size_t>(n)));
    FixtureHome home;
    const std::string image = home.write("Kelvo.AppImage", "stand-in");
    ::setenv("APPIMAGE", image.c_str(), 1);
    // An APPIMAGE that names an existing file wins over the running executable, which in an
    // AppImage lies in a mount that ends with the program.
    EXPECT_EQ(runningProgramPath(), image);
    ::setenv("APPIMAGE", home.path("gone.AppImage").c_str(), 1);
    // The named file does not exist, so the answer falls back to the executable.
    EXPECT_EQ(runningProgramPath(), std::string(self, static_cast<std::size_t>(n)));
    ::unsetenv("APPIMAGE");
}

} // namespace
