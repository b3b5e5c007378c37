/*
 * Key files are parsed from text in two syntaxes, desktop entries by default and systemd units on
 * request, and their values are then looked up by group and key. The syntaxes differ in their
 * treatment of escapes, repeated keys and continued lines. Further tests cover the choice of a
 * translation by locale, the splitting and quoting of Exec lines, and the kinds of file that may
 * be read.
 */
#include "platform/stored/KeyFile.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace kelvo::platform;
using kelvo::testing::FixtureHome;

namespace {

// The first of two equal keys wins here, and a line without "=" is skipped. A key before any
// group, an unterminated header or an empty text makes the whole parse fail.
TEST(KeyFile, DesktopEntryValuesLocalesAndEscapes) {
    auto entry = KeyFile::parse("# comment\n"
                                "[Desktop Entry]\n"
                                "Name = Editor\n"
                                "Name[de]=Bearbeiter\n"
                                "Name[de_AT]=Editor (AT)\n"
                                "Comment=Tabs\\there\\sand a \\\\ slash\\x\n"
                                "Hidden=true\n"
                                "NoDisplay=True\n"
                                "Name=Second wins not\n"
                                "garbage line\n"
                                "[Other Group]\n"
                                "Name=other\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->value("Desktop Entry", "Name"), "Editor");
    // The doubled backslashes belong to C++; the file itself holds \t, \s and \\, which are
    // decoded. The unknown escape \x stays as written.
    EXPECT_EQ(entry->value("Desktop Entry", "Comment"), "Tabs\there and a \\ slash\\x");
    EXPECT_EQ(entry->value("Other Group", "Name"), "other");
    EXPECT_EQ(entry->value("Missing", "Name"), std::nullopt);
    EXPECT_TRUE(entry->flag("Desktop Entry", "Hidden"));
    EXPECT_FALSE(entry->flag("Desktop Entry", "NoDisplay"));  // only "true" is true

    // For "de_CH.UTF-8@euro" no key matches the country, so the plain language "de" supplies the
    // name. With no match at all the untranslated value is used.
    struct Case { const char* locale; const char* name; };
    for (const Case& c : {Case{"de_AT.UTF-8", "Editor (AT)"}, Case{"de_CH.UTF-8@euro", "Bearbeiter"},
                          Case{"fr_FR.UTF-8", "Editor"}, Case{"C", "Editor"}})
        EXPECT_EQ(entry->localized("Desktop Entry", "Name", localeCandidates(c.locale)), c.name) << c.locale;

    EXPECT_FALSE(KeyFile::parse("Name=before any group\n[Desktop Entry]\n"));
    EXPECT_FALSE(KeyFile::parse(""));
    EXPECT_FALSE(KeyFile::parse("[unterminated\n"));
}

// The encoding is dropped, and the rest goes from most to least specific, with the country ranking
// above the modifier. "C" and "POSIX" give no candidates, which leads localized to the plain key.
TEST(KeyFile, LocaleCandidatesInMatchingOrder) {
    EXPECT_EQ(localeCandidates("sr_RS.UTF-8@latin"),
              (std::vector<std::string>{"sr_RS@latin", "sr_RS", "sr@latin", "sr"}));
    EXPECT_EQ(localeCandidates("de"), (std::vector<std::string>{"de"}));
    EXPECT_TRUE(localeCandidates("POSIX").empty());
    EXPECT_TRUE(localeCandidates("C.UTF-8").empty());
}

// Repeated keys add up to a list in this syntax, and an empty assignment empties it. A ";" starts
// a comment only at the start of a line, and a comment line inside a continuation does not end it.
TEST(KeyFile, SystemdUnitCommentsContinuationAndRepeatedKeys) {
    auto unit = KeyFile::parse("[Unit]\n"
                               "Description=Sync ; not a comment here\n"
                               "; a comment\n"
                               "[Service]\n"
                               "ExecStart=/usr/bin/first \\\n"
                               "  --flag \\\n"
                               "# comment inside a continuation\n"
                               "  value\n"
                               "ExecStart=\n"
                               "ExecStart=-/usr/bin/tool a\\sb\n",
                               KeyFile::Syntax::systemdUnit);
    ASSERT_TRUE(unit);
    // The empty assignment cleared the first one; escapes are kept as written.
    EXPECT_EQ(unit->values("Service", "ExecStart"), (std::vector<std::string>{"-/usr/bin/tool a\\sb"}));
    EXPECT_EQ(unit->value("Unit", "Description"), "Sync ; not a comment here");

    auto joined = KeyFile::parse("[Service]\nExecStart=/bin/a \\\n  b\n", KeyFile::Syntax::systemdUnit);
    ASSERT_TRUE(joined);
    // The backslash and line feed become one space. With the space before them and the two that
    // indent "b", four spaces remain.
    EXPECT_EQ(joined->value("Service", "ExecStart"), "/bin/a    b");
}

// A doubled percent sign becomes a single one, while a field code such as %U is passed on
// unexpanded. Blank text is a valid, empty list, whereas an open quote gives no list.
TEST(KeyFile, ExecSplittingAndQuotingRoundTrip) {
    struct Case { const char* exec; std::optional<std::vector<std::string>> args; };
    const std::vector<Case> cases{
        {"/usr/bin/app %U", std::vector<std::string>{"/usr/bin/app", "%U"}},
        {"\"/opt/My App/run\" --x", std::vector<std::string>{"/opt/My App/run", "--x"}},
        {"\"a \\\"q\\\" \\$HOME \\\\ \\`b\\`\"", std::vector<std::string>{"a \"q\" $HOME \\ `b`"}},
        {"app  100%% \"50%%\"", std::vector<std::string>{"app", "100%", "50%"}},
        {"   ", std::vector<std::string>{}},
        {"\"open", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(splitExec(c.exec), c.args) << c.exec;

    // What we write for an argument reads back as that argument.
    for (std::string arg : {"/usr/bin/kelvo", "/home/u/My Apps/kelvo", "/tmp/a\"b$c`d\\e%f", "/x/tab\there", ""}) {
        // Two layers of escaping are applied, one for Exec quoting and one for the key file.
        // Reading undoes them in the opposite order: value decodes the file's escapes, then
        // splitExec removes the quotes. The empty argument must be written as something visible,
        // or "--flag" would be the first argument.
        std::string line = "[Desktop Entry]\nExec=" + execArgumentForFile(arg) + " --flag\n";
        auto entry = KeyFile::parse(line);
        ASSERT_TRUE(entry) << line;
        auto args = splitExec(*entry->value("Desktop Entry", "Exec"));
        ASSERT_TRUE(args) << line;
        EXPECT_EQ(*args, (std::vector<std::string>{arg, "--flag"})) << line;
    }
}

TEST(KeyFile, ReadsOnlyRegularFiles) {
    FixtureHome fx;
    fx.write("a.desktop", "[Desktop Entry]\nName=A\n");
    EXPECT_EQ(KeyFile::readFile(fx.path("a.desktop"))->value("Desktop Entry", "Name"), "A");
    ASSERT_EQ(::mkfifo(fx.path("fifo.desktop").c_str(), 0644), 0);
    // Opening a FIFO for reading normally waits for a writer, so a reader that didn't guard
    // against it could hang here.
    EXPECT_FALSE(KeyFile::readFile(fx.path("fifo.desktop")));
    // The link points to the very file that was read successfully above, so it is refused for
    // being a link and not for its content.
    ASSERT_EQ(::symlink(fx.path("a.desktop").c_str(), fx.path("link.desktop").c_str()), 0);
    EXPECT_FALSE(KeyFile::readFile(fx.path("link.desktop")));
    EXPECT_FALSE(KeyFile::readFile(fx.path("missing.desktop")));
}

} // namespace
