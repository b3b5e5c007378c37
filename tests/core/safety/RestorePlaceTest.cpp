// Restore puts an item back only where it came from: never through a linked
// folder, never in place of another item that took the same Trash name, and
// from a Trash reached by any spelling of the XDG folders.
#include "core/safety/Cleaner.h"
#include "platform/places/Home.h"
#include "platform/trash/Trash.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kelvo;
using kelvo::testing::entryOf;
using kelvo::testing::FixtureHome;
using kelvo::testing::readFile;
using kelvo::testing::writeFile;
namespace fs = std::filesystem;

namespace {

// Anything at all, a dangling link included.
bool exists(const std::string& p) { return fs::exists(fs::symlink_status(p)); }

std::string infoOf(const std::string& trashed) {
    const fs::path t(trashed);
    return (t.parent_path().parent_path() / "info" / (t.filename().string() + ".trashinfo")).string();
}

// Moves one file to the Trash through a clean-up and returns its record.
CleanRecord trashOne(const std::string& path) {
    CleanRecord r = Cleaner::run({entryOf(path, 1)}, "t", nullptr);
    EXPECT_EQ(r.items.size(), 1u);
    return r;
}

} // namespace

TEST(RestorePlace, NeverThroughALinkedFolder) {
    struct Case {
        const char* what;
        void (*replace)(const FixtureHome& fx);  // what becomes of ~/proj after the clean-up
        std::string escaped;                    // where a restore through the link would land, relative to root
    };
    const Case cases[] = {
        {"link to a folder outside home",
         [](const FixtureHome& fx) {
             fs::create_directories(fx.root() + "/outside");
             fs::create_directory_symlink(fx.root() + "/outside", fx.path("proj"));
         },
         "outside/sub/file.txt"},
        {"link to a folder inside home",
         [](const FixtureHome& fx) {
             fx.mkdir("elsewhere");
             fs::create_directory_symlink(fx.path("elsewhere"), fx.path("proj"));
         },
         "home/user/elsewhere/sub/file.txt"},
        {"link to a folder that does not exist",
         [](const FixtureHome& fx) { fs::create_directory_symlink(fx.root() + "/later", fx.path("proj")); },
         "later/sub/file.txt"},
        {"link one level further down",
         [](const FixtureHome& fx) {
             fx.mkdir("proj");
             fs::create_directories(fx.root() + "/outside");
             fs::create_directory_symlink(fx.root() + "/outside", fx.path("proj/sub"));
         },
         "outside/file.txt"},
    };
    for (const Case& c : cases) {
        FixtureHome fx;
        const std::string original = fx.write("proj/sub/file.txt", "mine");
        CleanRecord r = trashOne(original);
        fs::remove_all(fx.path("proj"));
        c.replace(fx);

        Cleaner::RestoreOutcome out = Cleaner::restore(r);
        EXPECT_EQ(out.restored, 0) << c.what;
        EXPECT_EQ(out.failed, 1) << c.what;
        EXPECT_FALSE(out.record.items[0].restored) << c.what;
        EXPECT_FALSE(exists(fx.root() + "/" + c.escaped)) << c.what;
        EXPECT_EQ(readFile(r.items[0].trashed), "mine") << c.what;  // still safe in the Trash
        EXPECT_TRUE(exists(infoOf(r.items[0].trashed))) << c.what;
    }
}

TEST(RestorePlace, ReCreatesMissingFoldersOneLevelAtATime) {
    FixtureHome fx;
    const std::string original = fx.write("proj/a/b/c/file.txt", "mine");
    CleanRecord r = trashOne(original);
    fs::remove_all(fx.path("proj/a"));

    Cleaner::RestoreOutcome out = Cleaner::restore(r);
    EXPECT_EQ(out.restored, 1);
    EXPECT_EQ(out.failed, 0);
    EXPECT_EQ(readFile(original), "mine");
    EXPECT_FALSE(exists(infoOf(r.items[0].trashed)));
}

TEST(RestorePlace, ATrashedItemMustComeFromTheRecordsPlace) {
    struct Case {
        const char* what;
        std::string info;  // the .trashinfo beside the item in the Trash ("H" = home); "-" for none
        bool restored;
    };
    const Case cases[] = {
        {"another item took the name", "[Trash Info]\nPath=H/other/report.pdf\n", false},
        {"the same place", "[Trash Info]\nPath=H/work/report.pdf\n", true},
        {"the same place, spelt loosely", "[Trash Info]\nPath=H//work/./report.pdf\n", true},
        {"info that cannot be read", "not a trash info", false},
        {"no info at all", "-", true},
    };
    for (const Case& c : cases) {
        FixtureHome fx;
        const std::string original = fx.write("work/report.pdf", "first");
        CleanRecord r = trashOne(original);
        const std::string trashed = r.items[0].trashed;
        // The first file went back another way and was deleted; later another
        // program trashed a different file under the same Trash name.
        fs::remove(trashed);
        fs::remove(infoOf(trashed));
        fs::remove(original);
        writeFile(trashed, "second");
        if (c.info != "-") {
            std::string info = c.info;
            if (std::size_t at = info.find("=H"); at != std::string::npos) info.replace(at + 1, 1, fx.home());
            writeFile(infoOf(trashed), info);
        }

        Cleaner::RestoreOutcome out = Cleaner::restore(r);
        EXPECT_EQ(out.restored, c.restored ? 1 : 0) << c.what;
        EXPECT_EQ(out.failed, c.restored ? 0 : 1) << c.what;
        if (c.restored) {
            EXPECT_EQ(readFile(original), "second") << c.what;
        } else {
            EXPECT_FALSE(exists(original)) << c.what;
            EXPECT_EQ(readFile(trashed), "second") << c.what;
            EXPECT_TRUE(exists(infoOf(trashed))) << c.what;  // the other item keeps its info
        }
    }
}

TEST(RestorePlace, LooseXdgSpellingsStillRestore) {
    for (const char* spelling : {"/.local//share", "/.local/./share", "/.local/share/"}) {
        FixtureHome fx;
        setenv("XDG_DATA_HOME", (fx.home() + spelling).c_str(), 1);
        const std::string original = fx.write("notes/a.txt", "a");
        CleanRecord r = trashOne(original);
        EXPECT_EQ(r.items[0].trashed, fx.home() + "/.local/share/Trash/files/a.txt") << spelling;
        EXPECT_TRUE(platform::isInTrashFiles(r.items[0].trashed)) << spelling;
        Cleaner::RestoreOutcome out = Cleaner::restore(r);
        EXPECT_EQ(out.restored, 1) << spelling;
        EXPECT_EQ(readFile(original), "a") << spelling;
    }
}

TEST(RestorePlace, LooseHomeSpellingStillCleansAndRestores) {
    FixtureHome fx;
    const std::string loose = fx.root() + "/home//user/";
    setenv("HOME", loose.c_str(), 1);
    platform::reloadHomeFolder();
    ASSERT_EQ(platform::homeFolder(), fx.home());
    const std::string original = fx.write("notes/a.txt", "a");
    CleanRecord r = Cleaner::run({entryOf(original, 1)}, "t", nullptr);
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.failed, 0);
    Cleaner::RestoreOutcome out = Cleaner::restore(r);
    EXPECT_EQ(out.restored, 1);
    EXPECT_EQ(readFile(original), "a");
}
