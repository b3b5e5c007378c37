/*
 * Each case applies a list of key changes to the "Desktop Entry" group of a text and compares the
 * whole result, so any unwanted change elsewhere shows. A change with a value sets the key and one
 * with nullopt removes it.
 */
#include "platform/stored/KeyFileEdit.h"

#include <gtest/gtest.h>

using namespace kelvo::platform;

namespace {

TEST(KeyFileEdit, OnlyTheChangedKeysChange) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<KeyChange> changes;
        std::string result;
    };
    // This second group has a Hidden line of its own, so an edit that ran past the end of the
    // first group would alter or remove it.
    const std::string other = "[Desktop Action New]\nName=New\nHidden=true\n";
    const Case cases[] = {
        {"changed where it stands; translations, comments and other groups kept",
         "# mine\n[Desktop Entry]\nName=A\nName[de]=B\nHidden=true\nExec=a\n\n" + other,
         {{"Hidden", "false"}}, "# mine\n[Desktop Entry]\nName=A\nName[de]=B\nHidden=false\nExec=a\n\n" + other},
        {"removed, with its repeats", "[Desktop Entry]\nHidden = true\nName=A\nHidden=true\n" + other,
         {{"Hidden", std::nullopt}}, "[Desktop Entry]\nName=A\n" + other},
        {"added after the group's last line, before the blank one", "[Desktop Entry]\nName=A\n\n" + other,
         {{"Hidden", "true"}, {"Type", "Application"}}, "[Desktop Entry]\nName=A\nHidden=true\nType=Application\n\n" + other},
        {"a repeat after a change goes", "[Desktop Entry]\nExec=a\nExec=b\n", {{"Exec", "c"}}, "[Desktop Entry]\nExec=c\n"},
        {"the group added when missing", "# nothing\n", {{"Hidden", "true"}, {"Gone", std::nullopt}},
         "# nothing\n\n[Desktop Entry]\nHidden=true\n"},
        {"an empty text", "", {{"Hidden", "true"}}, "[Desktop Entry]\nHidden=true\n"},
        {"a last line without its line feed", "[Desktop Entry]\nName=A", {{"Hidden", "true"}},
         "[Desktop Entry]\nName=A\nHidden=true\n"},
    };
    // Removing a key that is absent adds nothing: "Gone" leaves no trace even when the group
    // itself has to be created.
    for (const Case& c : cases) EXPECT_EQ(withKeysChanged(c.text, "Desktop Entry", c.changes), c.result) << c.what;
}

} // namespace
