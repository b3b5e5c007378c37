/*
 * Tables of literal inputs and expected results fix the text rules for paths: normal form, parent
 * and last component, containment, the "~" shorthand and composed Unicode. The relative-path test
 * alone changes the process's working directory, which it saves and restores around its calls.
 */
#include "platform/places/PathText.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kelvo::platform;
namespace fs = std::filesystem;

// A ".." with nothing left to drop stays at the root: in "/a/../../.." the first one removes "a"
// and the other two change nothing. The empty string stays empty and does not become the current
// folder, which is what "." gives.
TEST(PathText, NormalizePath) {
    struct Case { const char* in; const char* out; };
    for (const Case& c : {
             Case{"/", "/"},
             Case{"//", "/"},
             Case{"/a/b", "/a/b"},
             Case{"/a/b/", "/a/b"},
             Case{"/a//b///c", "/a/b/c"},
             Case{"/a/./b/.", "/a/b"},
             Case{"/a/b/..", "/a"},
             Case{"/a/../../..", "/"},
             Case{"/..", "/"},
             Case{"/a/..b/c", "/a/..b/c"},  // only a whole ".." component steps back
             Case{"/a/.hidden", "/a/.hidden"},
             Case{"/a/\xff\xfe/b", "/a/\xff\xfe/b"},  // bytes pass through
             Case{"", ""},
         })
        EXPECT_EQ(normalizePath(c.in), c.out) << c.in;
}

TEST(PathText, RelativePathsStartAtTheCurrentFolder) {
    kelvo::testing::FixtureHome fx;
    // The working directory belongs to the whole process. The three results are therefore stored
    // first and the old folder is put back before any expectation runs.
    const fs::path before = fs::current_path();
    fs::current_path(fx.home());
    const std::string rel = normalizePath("a/./b/../c");
    const std::string dot = normalizePath(".");
    const std::string up = normalizePath("..");
    fs::current_path(before);
    EXPECT_EQ(rel, fx.home() + "/a/c");
    EXPECT_EQ(dot, fx.home());
    EXPECT_EQ(up, fx.root() + "/home");
}

// The parent of "/" is "/" itself, so a loop that climbs by parentOf must stop when the path no
// longer changes. A bare name has an empty parent, not ".".
TEST(PathText, ParentAndLastComponent) {
    struct Case { const char* in; const char* parent; const char* last; };
    for (const Case& c : {
             Case{"/a/b", "/a", "b"},
             Case{"/a/b/", "/a", "b"},
             Case{"/a", "/", "a"},
             Case{"/", "/", ""},
             Case{"name", "", "name"},
             Case{"", "", ""},
         }) {
        EXPECT_EQ(parentOf(c.in), c.parent) << c.in;
        EXPECT_EQ(lastComponent(c.in), c.last) << c.in;
    }
}

// The two functions differ just where path and folder are the same place, trailing slash or not.
// An empty folder contains nothing, while "/" contains "/a".
TEST(PathText, Inside) {
    struct Case { const char* path; const char* folder; bool inside; bool atOrInside; };
    for (const Case& c : {
             Case{"/a/b", "/a", true, true},
             Case{"/a/b/c", "/a", true, true},
             Case{"/a", "/a", false, true},
             Case{"/a/", "/a", false, true},
             Case{"/ab", "/a", false, false},  // a sibling that shares the prefix
             Case{"/a/b", "/a/", true, true},
             Case{"/a", "/", true, true},
             Case{"/", "/", false, true},
             Case{"/a", "", false, false},
         }) {
        EXPECT_EQ(isInside(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
        EXPECT_EQ(isAtOrInside(c.path, c.folder), c.atOrInside) << c.path << " at/in " << c.folder;
    }
}

// The home text is cut off wherever the path begins with it, so the result is for showing and
// can't be turned back into a path reliably. An empty home leaves the path as it is.
TEST(PathText, DisplayPathIsAPlainPrefixRule) {
    struct Case { const char* path; const char* home; const char* shown; };
    for (const Case& c : {
             Case{"/home/u", "/home/u", "~"},
             Case{"/home/u/Documents/a.pdf", "/home/u", "~/Documents/a.pdf"},
             Case{"/home/u2/x", "/home/u", "~2/x"},  // no check for a following "/"
             Case{"/srv/x", "/home/u", "/srv/x"},
             Case{"/home/u/x", "", "/home/u/x"},
         })
        EXPECT_EQ(displayPath(c.path, c.home), c.shown) << c.path;
}

// "u" followed by the combining accent cc 81 becomes the single character c3 ba. One invalid byte
// keeps the whole string unchanged, even a pair after it that could be composed.
TEST(PathText, ComposedForm) {
    EXPECT_EQ(composedForm("plain/ascii"), "plain/ascii");
    EXPECT_EQ(composedForm("Mu\xcc\x81sica"), "M\xc3\xbasica");
    EXPECT_EQ(composedForm("M\xc3\xbasica"), "M\xc3\xbasica");
    EXPECT_EQ(composedForm("bad\xff" "u\xcc\x81"), "bad\xff" "u\xcc\x81");  // not UTF-8: left alone
}
