// The Trash: .trashinfo text, moving into the home and topdir Trash (linux),
// "~/.Trash" (mac), putting back, and which paths count as inside a Trash.
#include "platform/trash/Trash.h"
#include "platform/trash/TrashInfo.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelvo;
using namespace kelvo::platform;
using kelvo::testing::FixtureHome;
using kelvo::testing::readFile;
using kelvo::testing::writeFile;
namespace fs = std::filesystem;

namespace {

// Uses lstat so that a link counts as present even when its target is gone. Any lstat failure
// reads as absent.
bool exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

std::string trashDir(const FixtureHome& fx) { return fx.home() + "/.local/share/Trash"; }

// Two parents up from <trash>/files/x is <trash>, so the result is <trash>/info/x.trashinfo. It
// works only for direct entries of a files folder, not for items deeper inside a trashed folder.
std::string infoOf(const std::string& trashed) {
    fs::path p(trashed);
    return (p.parent_path().parent_path() / "info" / p.filename()).string() + ".trashinfo";
}

const std::string uidText = std::to_string(::getuid());

} // namespace

// --- .trashinfo text ---------------------------------------------------------

TEST(TrashInfo, PercentEncodesEveryByteButUnreservedAndSlash) {
    // Each pair is checked in both directions, so encoding must lose nothing, not even bytes that
    // are not valid UTF-8 or a newline, which would otherwise break the line-based .trashinfo
    // text.
    struct Case { std::string path; std::string encoded; };
    for (const Case& c : {
             Case{"/home/u/a b.txt", "/home/u/a%20b.txt"},
             Case{"/home/u/caf\xC3\xA9", "/home/u/caf%C3%A9"},     // UTF-8
             Case{"/home/u/\xFF\x01name", "/home/u/%FF%01name"},    // not UTF-8
             Case{"/x/%+#?&=:@,;'", "/x/%25%2B%23%3F%26%3D%3A%40%2C%3B%27"},
             Case{"/Keep-._~Az09", "/Keep-._~Az09"},
             Case{"rel/a\nb", "rel/a%0Ab"},
         }) {
        EXPECT_EQ(percentEncodePath(c.path), c.encoded) << c.path;
        EXPECT_EQ(percentDecode(c.encoded), c.path) << c.encoded;
    }
}

TEST(TrashInfo, DecodeIsLenient) {
    EXPECT_EQ(percentDecode("/a/%c3%a9"), "/a/\xC3\xA9");  // lower-case hex
    EXPECT_EQ(percentDecode("/a/100%"), "/a/100%");
    // An escape cut short by the end of the text stays as written.
    EXPECT_EQ(percentDecode("/a/%4"), "/a/%4");
    // A malformed escape is kept literally and decoding goes on after it: %zz stays, while the
    // following %41 becomes A.
    EXPECT_EQ(percentDecode("/a/%zz%41"), "/a/%zzA");
}

TEST(TrashInfo, FormatIsByteExactWithLocalDate) {
    EXPECT_EQ(formatTrashInfo("/home/u/a b", "2024-03-05T07:08:09"),
              "[Trash Info]\nPath=/home/u/a%20b\nDeletionDate=2024-03-05T07:08:09\n");

    // The value is copied because the later setenv calls may invalidate the pointer getenv
    // returned. The null case is kept apart, since an unset TZ and an empty one do not mean the
    // same.
    const char* old = std::getenv("TZ");
    std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(deletionDate(0), "1970-01-01T00:00:00");
    setenv("TZ", "EST5", 1);  // five hours west, no daylight saving
    tzset();
    // 86400 + 3600 seconds is 01:00 UTC on 2 January; five hours earlier is 20:00 on 1 January, so
    // the date has to change along with the hour.
    EXPECT_EQ(deletionDate(86400 + 3600), "1970-01-01T20:00:00");
    // TZ belongs to the whole process, so it is put back for the tests that follow, and tzset
    // makes the C library read it again.
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(TrashInfo, ParsesWhatOtherImplementationsWrite) {
    struct Case { std::string text; std::optional<std::string> path; std::string date; };
    // Comments, blank lines, CRLF line ends and either key order are accepted. Only keys inside
    // [Trash Info] count: a Path before that header or in another group is ignored. A missing or
    // empty Path means no result at all, whereas a missing DeletionDate merely leaves the date
    // empty.
    for (const Case& c : {
             Case{"[Trash Info]\nPath=/a/b%20c\nDeletionDate=2020-01-02T03:04:05\n", "/a/b c", "2020-01-02T03:04:05"},
             Case{"# made elsewhere\n\n[Trash Info]\r\nDeletionDate=2020-01-02T03:04:05\r\nPath=rel/x\r\n", "rel/x",
                  "2020-01-02T03:04:05"},
             Case{"[Trash Info]\nPath=/first\nX-Extra=1\n[Other]\nPath=/second\n", "/first", ""},
             Case{"[Other]\nPath=/a\n", std::nullopt, ""},
             Case{"Path=/a\n[Trash Info]\n", std::nullopt, ""},
             Case{"[Trash Info]\nDeletionDate=2020-01-02T03:04:05\n", std::nullopt, ""},
             Case{"[Trash Info]\nPath=\n", std::nullopt, ""},
             Case{"", std::nullopt, ""},
         }) {
        auto info = parseTrashInfo(c.text);
        // Stops the test on a mismatch, so past the next line both info and c.path are known to
        // hold a value and may be dereferenced.
        ASSERT_EQ(info.has_value(), c.path.has_value()) << c.text;
        if (!info) continue;
        EXPECT_EQ(info->path, *c.path) << c.text;
        EXPECT_EQ(info->deletionDate, c.date) << c.text;
    }
}

// --- home Trash (linux) ------------------------------------------------------

TEST(HomeTrash, MovesItemAndWritesItsInfoFirst) {
    FixtureHome fx;
    // Mixes a space, a UTF-8 character and a byte that is not UTF-8: the file in the Trash must
    // keep the raw name, while the Path line carries it encoded.
    const std::string name = "a b caf\xC3\xA9 \xFF.txt";
    const std::string item = fx.write("dir/" + name, "content");
    // The clock may pass a second during the move, so the time is taken on both sides and either
    // value is accepted below.
    std::time_t before = std::time(nullptr);
    TrashOutcome out = moveToTrash(item);
    std::time_t after = std::time(nullptr);

    ASSERT_TRUE(out.ok()) << out.sysError;
    EXPECT_EQ(out.path, trashDir(fx) + "/files/" + name);
    EXPECT_FALSE(exists(item));
    EXPECT_EQ(readFile(out.path), "content");

    const std::string info = readFile(trashDir(fx) + "/info/" + name + ".trashinfo");
    const std::string head = "[Trash Info]\nPath=" + fx.home() + "/dir/a%20b%20caf%C3%A9%20%FF.txt\nDeletionDate=";
    // Must be an ASSERT: the substr that follows throws when info is shorter than head.
    ASSERT_EQ(info.substr(0, head.size()), head);
    std::string date = info.substr(head.size());
    EXPECT_TRUE(date == deletionDate(before) + "\n" || date == deletionDate(after) + "\n") << date;
    EXPECT_EQ(recordedOriginal(out.path), item);
}

// The number goes before the extension, so a second a.txt becomes "a 2.txt". The leading dot of
// .hidden does not start an extension, so there the number goes at the end. A name is free only
// when neither files nor info holds it.
TEST(HomeTrash, NameClashesGetDistinctNamesEachWithItsInfo) {
    FixtureHome fx;
    // A stray file without info and a stray info without file both hold their names.
    writeFile(trashDir(fx) + "/files/b.txt", "stray");
    writeFile(trashDir(fx) + "/info/c.txt.trashinfo", "[Trash Info]\nPath=/elsewhere/c.txt\n");

    struct Case { std::string rel; std::string trashedName; };
    for (const Case& c : {Case{"x/a.txt", "a.txt"}, Case{"y/a.txt", "a 2.txt"}, Case{"z/a.txt", "a 3.txt"},
                          Case{"x/b.txt", "b 2.txt"}, Case{"x/c.txt", "c 2.txt"}, Case{"x/.hidden", ".hidden"},
                          Case{"y/.hidden", ".hidden 2"}, Case{"x/noext", "noext"}, Case{"y/noext", "noext 2"}}) {
        // The content is the item's own relative path, which shows below that each trashed name
        // holds the right one of several files called alike.
        const std::string item = fx.write(c.rel, c.rel);
        TrashOutcome out = moveToTrash(item);
        ASSERT_TRUE(out.ok()) << c.rel;
        EXPECT_EQ(out.path, trashDir(fx) + "/files/" + c.trashedName) << c.rel;
        EXPECT_EQ(readFile(out.path), c.rel);
        EXPECT_EQ(recordedOriginal(out.path), item) << c.rel;
    }
    EXPECT_EQ(readFile(trashDir(fx) + "/files/b.txt"), "stray");
    // An info left here would pair the stray with the original path of x/b.txt, and putting the
    // stray back would then restore the wrong content there.
    EXPECT_FALSE(exists(trashDir(fx) + "/info/b.txt.trashinfo"));  // no info left for the stray
    EXPECT_EQ(readFile(trashDir(fx) + "/info/c.txt.trashinfo"), "[Trash Info]\nPath=/elsewhere/c.txt\n");
}

TEST(HomeTrash, FoldersAndLinksMoveWhole) {
    FixtureHome fx;
    fx.write("d/inner/f.txt", "f");
    const std::string target = fx.write("target.txt", "t");
    fs::create_symlink(target, fx.path("link"));
    // The target never exists, so a move that followed links or checked the item with stat would
    // report it as missing.
    fs::create_symlink(fx.path("nowhere"), fx.path("dangling"));

    TrashOutcome folder = moveToTrash(fx.path("d"));
    ASSERT_TRUE(folder.ok());
    EXPECT_EQ(readFile(folder.path + "/inner/f.txt"), "f");

    for (const char* rel : {"link", "dangling"}) {
        TrashOutcome out = moveToTrash(fx.path(rel));
        ASSERT_TRUE(out.ok()) << rel;
        // is_symlink looks at the entry itself, so this holds for the dangling link too.
        EXPECT_TRUE(fs::is_symlink(out.path)) << rel;
    }
    EXPECT_EQ(readFile(target), "t");  // the link went, not what it points to
}

TEST(HomeTrash, MissingItemAndUnusableTrash) {
    FixtureHome fx;
    EXPECT_EQ(moveToTrash(fx.path("nothing-here")).error, TrashError::missing);
    // A missing item has to be noticed before the Trash folders are made.
    EXPECT_FALSE(exists(trashDir(fx)));  // nothing created for nothing

    // A file where the Trash's files folder should be: refused, the item stays.
    writeFile(trashDir(fx) + "/files", "not a folder");
    const std::string item = fx.write("keep.txt", "k");
    EXPECT_EQ(moveToTrash(item).error, TrashError::noTrash);
    EXPECT_EQ(readFile(item), "k");
    // A refused move must not leave an info behind that describes an item still in its old place.
    EXPECT_FALSE(exists(trashDir(fx) + "/info/keep.txt.trashinfo"));
}

TEST(HomeTrash, LongNameIsShortenedInTheTrashAndRestoredInFull) {
    // Works out to 1 + 122 * 2 = 245 bytes plus 5 for ".data". With the 10 bytes of ".trashinfo"
    // that makes 260, over the usual limit of 255 for one name.
    FixtureHome fx;
    // 250 bytes: the name fits the file system, name + ".trashinfo" does not.
    std::string name = "x";
    while (name.size() < 245) name += "\xC3\xA9";  // two-byte characters, cut only between them
    name += ".data";
    ASSERT_EQ(name.size(), 250u);
    const std::string item = fx.write("long/" + name, "L");
    TrashOutcome out = moveToTrash(item);
    ASSERT_TRUE(out.ok()) << out.sysError;
    std::string trashedName = fs::path(out.path).filename().string();
    // The 10 is the length of ".trashinfo": the shortened name must leave room for its info file,
    // so at most 245 bytes remain.
    EXPECT_LE(trashedName.size() + 10, 255u);
    EXPECT_EQ(trashedName.substr(trashedName.size() - 5), ".data");
    // With ".data" kept, 240 bytes would be left for the stem, but byte 240 is the 0xC3 that opens
    // a character. The cut therefore has to fall at 239 or earlier.
    EXPECT_NE(static_cast<unsigned char>(trashedName[trashedName.size() - 6]), 0xC3);  // no half character
    // The full name survives only in the info's Path, which is why shortening the trashed name
    // loses nothing.
    EXPECT_EQ(recordedOriginal(out.path), item);

    // No destination is given, so putBack takes the recorded one.
    ASSERT_TRUE(putBack(out.path).ok());
    EXPECT_EQ(readFile(item), "L");
}

// --- putting back --------------------------------------------------------------

TEST(PutBack, RestoresAndRemovesInfoButNeverOverwrites) {
    FixtureHome fx;
    const std::string item = fx.write("p/a.txt", "old");
    TrashOutcome out = moveToTrash(item);
    ASSERT_TRUE(out.ok());

    // Occupies the original place again. Both forms of putBack, with and without a destination,
    // must now refuse and leave file, trashed item and info untouched, so that a later try can
    // still succeed.
    fx.write("p/a.txt", "new");
    TrashOutcome clash = putBack(out.path, item);
    EXPECT_EQ(clash.error, TrashError::occupied);
    EXPECT_EQ(readFile(item), "new");
    EXPECT_EQ(readFile(out.path), "old");
    EXPECT_TRUE(exists(infoOf(out.path)));
    EXPECT_EQ(putBack(out.path).error, TrashError::occupied);

    fs::remove(item);
    TrashOutcome back = putBack(out.path, item);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.path, item);
    EXPECT_EQ(readFile(item), "old");
    EXPECT_FALSE(exists(out.path));
    EXPECT_FALSE(exists(infoOf(out.path)));
    // The first return emptied the Trash entry, so repeating it finds nothing to move. This is
    // reported as missing even though item now exists at the destination.
    EXPECT_EQ(putBack(out.path, item).error, TrashError::missing);
}

TEST(PutBack, RestoresAnItemTrashedByAnotherImplementation) {
    FixtureHome fx;
    // As another freedesktop implementation leaves it: absolute, encoded Path.
    const std::string trashed = trashDir(fx) + "/files/My File \xC3\xA9.txt";
    writeFile(trashed, "theirs");
    // Neither gone nor gone/folder exists in the fixture, so the return has to create them.
    const std::string original = fx.path("gone/folder/My File \xC3\xA9.txt");
    // The escapes use lower-case hex, which the encoder here does not write but the decoder must
    // accept.
    writeFile(infoOf(trashed), "[Trash Info]\nPath=" + fx.home() +
                                   "/gone/folder/My%20File%20%c3%a9.txt\nDeletionDate=2023-11-02T10:11:12\n");
    EXPECT_EQ(recordedOriginal(trashed), original);

    TrashOutcome out = putBack(trashed);
    ASSERT_TRUE(out.ok()) << out.sysError;
    EXPECT_EQ(readFile(original), "theirs");  // parent folders re-created
    EXPECT_FALSE(exists(infoOf(trashed)));

    // A relative Path is read against the folder holding the Trash; ".." is refused.
    const std::string rel = trashDir(fx) + "/files/r.txt";
    writeFile(rel, "r");
    writeFile(infoOf(rel), "[Trash Info]\nPath=notes/r.txt\n");
    // The Trash is ~/.local/share/Trash, so the base is ~/.local/share, not the home folder.
    EXPECT_EQ(recordedOriginal(rel), fx.home() + "/.local/share/notes/r.txt");
    // Resolved, this would be ~/.local/r.txt, outside the folder that holds the Trash.
    writeFile(infoOf(rel), "[Trash Info]\nPath=notes/../../r.txt\n");
    EXPECT_EQ(recordedOriginal(rel), std::nullopt);
    // Without a usable record and without a given destination there is nowhere to put the item, so
    // it stays in the Trash.
    EXPECT_EQ(putBack(rel).error, TrashError::failed);
    EXPECT_EQ(readFile(rel), "r");
}

// --- the Trash of another file system ------------------------------------------

TEST(TopdirTrash, ChoosesSharedOrOwnTrashByTheChecks) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; uidText lives at
        // namespace scope and can be used without capture.
        void (*prepare)(const std::string& top);
        std::string trashRel;  // Trash folder below the top, "" when the move must be refused
    };
    const Case cases[] = {
        {"no .Trash", [](const std::string&) {}, ".Trash-" + uidText},
        {"sticky .Trash",
         [](const std::string& top) {
             // The mode is set by chmod because the one given at creation is reduced by the umask
             // and has no sticky bit.
             fs::create_directory(top + "/.Trash");
             ::chmod((top + "/.Trash").c_str(), 01777);
         },
         ".Trash/" + uidText},
        {".Trash without sticky bit", [](const std::string& top) { fs::create_directory(top + "/.Trash"); },
         ".Trash-" + uidText},
        {".Trash is a link to a sticky folder",
         [](const std::string& top) {
             // The target itself meets the sticky test, so only a check of .Trash as a link can
             // turn it down. The move then falls back to .Trash-uid.
             fs::create_directory(top + "/shared");
             ::chmod((top + "/shared").c_str(), 01777);
             fs::create_directory_symlink(top + "/shared", top + "/.Trash");
         },
         ".Trash-" + uidText},
        {".Trash-uid is a file", [](const std::string& top) { writeFile(top + "/.Trash-" + uidText, "x"); }, ""},
        {".Trash-uid is a link",
         [](const std::string& top) {
             // .Trash-uid is the last choice: when it is a file or a link, nothing remains to fall
             // back to and the move is refused.
             fs::create_directory(top + "/mine");
             fs::create_directory_symlink(top + "/mine", top + "/.Trash-" + uidText);
         },
         ""},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps a Trash made by one from influencing the choice in the
        // next.
        FixtureHome fx;
        const std::string top = fx.root() + "/vol";
        fs::create_directories(top + "/dir");
        c.prepare(top);
        const std::string item = top + "/dir/a b.txt";
        writeFile(item, "v");

        // vol is an ordinary folder on the same file system as the home, so the top is passed in
        // instead of being looked up. moveToTrash would have no reason to pick it.
        TrashOutcome out = moveToTopdirTrash(item, top, ::getuid());
        if (c.trashRel.empty()) {
            EXPECT_EQ(out.error, TrashError::noTrash) << c.what;
            EXPECT_EQ(readFile(item), "v") << c.what;
            EXPECT_FALSE(exists(trashDir(fx))) << c.what;  // never into the home Trash instead
            continue;
        }
        ASSERT_TRUE(out.ok()) << c.what << " " << out.sysError;
        EXPECT_EQ(out.path, top + "/" + c.trashRel + "/files/a b.txt") << c.what;
        const std::string info = readFile(top + "/" + c.trashRel + "/info/a b.txt.trashinfo");
        // Path is relative to the top, so it stays right when the volume is mounted elsewhere.
        // rfind with position 0 tests only the prefix, as the date varies.
        EXPECT_EQ(info.rfind("[Trash Info]\nPath=dir/a%20b.txt\nDeletionDate=", 0), 0u) << c.what;
        struct stat st {};
        ::stat((top + "/" + c.trashRel).c_str(), &st);
        // The user's own folder is closed to group and others, also when it lies in a .Trash that
        // everyone can write to.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << c.what;

        // The top is one level above .Trash-uid but two above .Trash/uid. Taking the direct parent
        // in both cases would give top/.Trash/dir/a b.txt for the shared one.
        EXPECT_EQ(recordedOriginal(out.path), item) << c.what;
        ASSERT_TRUE(putBack(out.path).ok()) << c.what;
        EXPECT_EQ(readFile(item), "v") << c.what;
        EXPECT_FALSE(exists(top + "/" + c.trashRel + "/info/a b.txt.trashinfo")) << c.what;
    }
}

TEST(TopdirTrash, RefusesAnItemNotBelowTheTopFolder) {
    FixtureHome fx;
    // The home is root()/home/user, a sibling branch of root()/vol, so no path relative to that
    // top could be recorded for the item.
    const std::string item = fx.write("a.txt", "a");
    fs::create_directories(fx.root() + "/vol");
    EXPECT_EQ(moveToTopdirTrash(item, fx.root() + "/vol", ::getuid()).error, TrashError::noTrash);
    EXPECT_EQ(readFile(item), "a");
    // This path is both absent and outside the top; absence is reported first.
    EXPECT_EQ(moveToTopdirTrash(fx.path("missing"), fx.root() + "/vol", ::getuid()).error, TrashError::missing);
}

TEST(TopdirTrash, TopFolderIsWhereTheFileSystemBegins) {
    EXPECT_EQ(topdirOf("/"), "/");
    EXPECT_EQ(topdirOf("/proc/self"), "/proc");  // a link into another file system, resolved
    EXPECT_EQ(topdirOf("/no/such/folder"), "");
    FixtureHome fx;
    std::string top = topdirOf(fx.home());
    ASSERT_FALSE(top.empty());
    struct stat a {}, b {};
    ::stat(top.c_str(), &a);
    ::stat(fx.home().c_str(), &b);
    // Equal device numbers show that the folder found is on the same file system as the home.
    EXPECT_EQ(a.st_dev, b.st_dev);
}

// --- which paths lie inside a Trash --------------------------------------------

TEST(TrashPlaces, OnlyDirectEntriesOfATrashFilesFolder) {
    // Nothing is created here, so the true cases show that neither the item nor its Trash has to
    // exist. Paths with "..", "." or a doubled slash are refused as spelled, even where they would
    // lead to a direct entry. The fixture's root has the right folder name but is no mount point.
    FixtureHome fx;
    const std::string files = trashDir(fx) + "/files";
    struct Case { std::string path; bool inside; };
    for (const Case& c : {
             Case{files + "/a.txt", true},
             Case{files + "/a.txt/inner", false},
             Case{files, false},
             Case{files + "/", false},
             Case{files + "/../info/a.txt.trashinfo", false},
             Case{files + "/./a.txt", false},
             Case{trashDir(fx) + "//files/a.txt", false},
             Case{trashDir(fx) + "/info/a.txt", false},
             Case{fx.path("Documents/a.txt"), false},
             Case{fx.path(".Trash/a.txt"), false},  // the mac Trash is not this profile's
             Case{"/.Trash-" + uidText + "/files/a.txt", true},  // "/" is a file system's top
             Case{"/.Trash/" + uidText + "/files/a.txt", true},
             Case{"/.Trash-" + uidText + "x/files/a.txt", false},
             Case{"/.Trash-" + std::to_string(::getuid() + 1) + "/files/a.txt", false},  // another user's
             Case{fx.root() + "/.Trash-" + uidText + "/files/a.txt", false},  // not a file system's top
             Case{"", false},
         }) {
        EXPECT_EQ(isInTrashFiles(c.path), c.inside) << c.path;
    }
}

// The profile decides which places count: the paths accepted in the linux test are refused here,
// and the other way round.
TEST(TrashPlaces, MacProfileHasOnlyItsHomeTrash) {
    FixtureHome fx(ProfileKind::mac);
    EXPECT_TRUE(isInTrashFiles(fx.path(".Trash/a.txt")));
    EXPECT_FALSE(isInTrashFiles(fx.path(".Trash/a.txt/b")));
    EXPECT_FALSE(isInTrashFiles(trashDir(fx) + "/files/a.txt"));
    EXPECT_FALSE(isInTrashFiles("/.Trash-" + uidText + "/files/a.txt"));
}

// --- mac profile -------------------------------------------------------------

TEST(MacTrash, RenamesIntoHomeTrashWithUniqueNamesAndNoInfo) {
    FixtureHome fx(ProfileKind::mac);
    struct Case { std::string rel; std::string trashedName; };
    for (const Case& c : {Case{"x/a.txt", "a.txt"}, Case{"y/a.txt", "a 2.txt"}, Case{"x/notes", "notes"},
                          Case{"y/notes", "notes 2"}}) {
        const std::string item = fx.write(c.rel, c.rel);
        TrashOutcome out = moveToTrash(item);
        ASSERT_TRUE(out.ok()) << c.rel << " " << out.sysError;
        EXPECT_EQ(out.path, fx.path(".Trash/" + c.trashedName));
        EXPECT_EQ(readFile(out.path), c.rel);
    }
    // Neither the linux Trash nor an info folder may appear under this profile.
    EXPECT_FALSE(exists(trashDir(fx)));
    EXPECT_FALSE(exists(fx.path(".Trash/info")));

    fx.write("x/a.txt", "occupied");
    EXPECT_EQ(putBack(fx.path(".Trash/a.txt"), fx.path("x/a.txt")).error, TrashError::occupied);
    // "a 2.txt" came from y/a.txt. The destination supplies the old name, so the number added in
    // the Trash disappears.
    ASSERT_TRUE(putBack(fx.path(".Trash/a 2.txt"), fx.path("y/a.txt")).ok());
    EXPECT_EQ(readFile(fx.path("y/a.txt")), "y/a.txt");
    EXPECT_EQ(readFile(fx.path("x/a.txt")), "occupied");
}
