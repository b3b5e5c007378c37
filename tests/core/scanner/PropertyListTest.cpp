#include "platform/PropertyList.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace kelvo;
using kelvo::testing::FixtureHome;

namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

TEST(PropertyList, ReadsStringsOfTheTopLevelDictionaryOnly) {
    struct Case { std::string text; std::optional<std::string> expected; };
    const std::vector<Case> cases{
        {plist("<key>CFBundleIdentifier</key><string>com.example.app</string>"), "com.example.app"},
        // Nested dictionaries and arrays are passed over, their keys not mistaken for the top level's.
        {plist("<key>Nested</key><dict><key>CFBundleIdentifier</key><string>inner</string></dict>"
               "<key>List</key><array><string>a</string><dict/><array><true/></array></array>"
               "<key>Flag</key><true/><key>Count</key><integer>3</integer>"
               "<key>CFBundleIdentifier</key>\n\t<string>outer</string>"),
         "outer"},
        {plist("<!-- <key>CFBundleIdentifier</key><string>commented</string> -->"
               "<key>CFBundleIdentifier</key><string>a&amp;b&lt;c&#x41;&#66;</string>"),
         "a&b<cAB"},
        {plist("<key>CFBundleIdentifier</key><string><![CDATA[x<y>&z]]></string>"), "x<y>&z"},
        {plist("<key>CFBundleIdentifier</key><string/>"), ""},
        {plist("<key>CFBundleIdentifier</key><integer>7</integer>"), std::nullopt},
        {plist("<key>Other</key><string>x</string>"), std::nullopt},
        {plist("<key>CFBundleIdentifier</key><string>unterminated"), std::nullopt},
        {"bplist00\xd1\x01\x02", std::nullopt},
        {"", std::nullopt},
        {"<plist><array><string>x</string></array></plist>", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::plistString(c.text, "CFBundleIdentifier"), c.expected) << c.text;
}

TEST(PropertyList, BundleIdentifierReadsOnlyARegularInfoPlist) {
    FixtureHome fx;
    fx.write("Good.app/Contents/Info.plist", plist("<key>CFBundleIdentifier</key><string>com.example.good</string>"));
    EXPECT_EQ(platform::bundleIdentifier(fx.path("Good.app")), "com.example.good");
    EXPECT_EQ(platform::bundleIdentifier(fx.path("Missing.app")), std::nullopt);

    // A FIFO in its place is never opened (opening one for reading would wait for a writer).
    fx.mkdir("Fifo.app/Contents");
    ASSERT_EQ(::mkfifo(fx.path("Fifo.app/Contents/Info.plist").c_str(), 0644), 0);
    EXPECT_EQ(platform::bundleIdentifier(fx.path("Fifo.app")), std::nullopt);

    // Nor is a link followed.
    fx.mkdir("Link.app/Contents");
    ASSERT_EQ(::symlink(fx.path("Good.app/Contents/Info.plist").c_str(), fx.path("Link.app/Contents/Info.plist").c_str()), 0);
    EXPECT_EQ(platform::bundleIdentifier(fx.path("Link.app")), std::nullopt);
}

} // namespace
