// The linux profile's wording of texts that name the original platform; the
// mac profile keeps them as they stand.
#include "platform/places/Wording.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace kelvo::platform;

TEST(Wording, LinuxReplacesPlatformNamesInShownTexts) {
    struct Case {
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        {"Diagnostic notes written by apps and macOS. Only useful when troubleshooting.",
         "Diagnostic notes written by apps and the system. Only useful when troubleshooting."},
        {"Items already in your Trash. Kelvo never empties it for you; do that in Finder.",
         "Items already in your Trash. Kelvo never empties it for you; do that in your file manager."},
        {"Scanning your Mac…", "Scanning your computer…"},
        {"A calm, careful way to see what's filling your Mac.", "A calm, careful way to see what's filling your computer."},
        {"Everything stays on this Mac", "Everything stays on this computer"},
        {"Reveal in Finder", "Show in File Manager"},
        // Here the entry works whatever the packaging: that part is left out.
        {"macOS couldn't change this (it works for the packaged app): ", "Kelvo couldn't change this: "},
        {"Open Login Items Settings", "Open Autostart Folder"},
        {"No launch agents found.", "No user services found."},
        // At a sentence start the replacement takes a capital.
        {"Done. macOS protects some folders.", "Done. The system protects some folders."},
        {"Answers come from your scan, written by Apple's on-device language model.",
         "Answers come from your scan, written by an on-device language model."},
        {"Scan history is a small file in Application Support/Kelvo that you can delete any time.",
         "Scan history is a small file in ~/.local/share/Kelvo that you can delete any time."},
        {"or manage them in System Settings.", "or manage them in your desktop's settings."},
        {"Installers (.dmg, .pkg) are usually safe to remove; check the rest first.",
         "Installers (.iso, .dmg, .pkg) are usually safe to remove; check the rest first."},
        {"Foundation Models \u00B7 on device", "Language model \u00B7 on device"},
        // There is no such permission here: the labels that name it say what holds.
        {"Full Disk Access is on", "Kelvo can read your files"},
        {"Full Disk Access", "File access"},  // the trust page's title, as onboarding names it
        {"Full Disk Access isn't granted, so Kelvo is scanning only what macOS allows.",
         "Full Disk Access isn't granted, so Kelvo is scanning only what the system allows."},
        {"Photos are analysed on this Mac with Apple's Vision framework: feature prints find similar shots, an image "
         "classifier spots screenshots and receipts, and a sharpness score picks the best photo of each set.",
         "Photos are analysed on this computer with Kelvo's own image analysis: feature prints find similar shots, an "
         "image classifier spots screenshots and receipts, and a sharpness score picks the best photo of each set."},
        // There is no Photos library here: the promise is what the photo step really leaves alone.
        {"Screenshots, receipts, memes, blurry shots and near-duplicates in Pictures, Desktop, Downloads and Documents. "
         "Your Photos library is never touched.",
         "Screenshots, receipts, memes, blurry shots and near-duplicates in Pictures, Desktop, Downloads and Documents. "
         "Only picture files are picked, never a photo app's catalogue or anything in a hidden folder."},
    };
    for (const Case& c : cases) EXPECT_EQ(localWording(c.text, ProfileKind::linux), c.want) << c.text;
}

TEST(Wording, OnlyWholeWordsAreReplaced) {
    for (const char* text : {"Machine learning", "iMac", "Macintosh", "Finders keepers", "Applesauce", "MacOSX",
                             "Mac\xC3\xA9", "\xC3\xA9Mac", ""})
        EXPECT_EQ(localWording(text, ProfileKind::linux), text);
}

TEST(Wording, MacProfileKeepsEveryText) {
    for (const char* text : {"Scanning your Mac…", "do that in Finder.", "macOS allows"})
        EXPECT_EQ(localWording(text, ProfileKind::mac), text);
}

// The trust page names Kelvo's storage folder where the profile really puts it.
TEST(Wording, LinuxNamesTheRealStorageFolder) {
    kelvo::testing::FixtureHome fx;
    const std::string text = "Scan history is a small file in Application Support/Kelvo that you can delete any time.";
    const auto shown = [&](const std::string& folder) {
        return "Scan history is a small file in " + folder + " that you can delete any time.";
    };
    struct Case {
        std::string dataHome;  // XDG_DATA_HOME
        std::string want;
    };
    const Case cases[] = {
        {fx.home() + "/.local/share", shown("~/.local/share/Kelvo")},
        {fx.home() + "/data/", shown("~/data/Kelvo")},
        {fx.root() + "/elsewhere", shown(fx.root() + "/elsewhere/Kelvo")},
        {"", shown("~/.local/share/Kelvo")},
        {"relative/data", shown("~/.local/share/Kelvo")},  // not absolute: ignored, as the folder itself is
    };
    for (const Case& c : cases) {
        setenv("XDG_DATA_HOME", c.dataHome.c_str(), 1);
        EXPECT_EQ(localWording(text, ProfileKind::linux), c.want) << c.dataHome;
        EXPECT_EQ(localWording(text, ProfileKind::mac), text) << c.dataHome;
    }
}
