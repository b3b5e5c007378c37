/*
 * Passes hand-built findings through Rater::rate and compares the returned ratings, reasons and
 * notes with fixed expectations. The tests follow the layers of a rating: the row for the
 * finding's kind, the path rules for an item, the name rule, the installer rule, and last the rule
 * that turns a finding to keep when its items are all rated keep. Paths are plain strings, so the
 * files they name need not exist. The closing tests check that rating leaves the other fields and
 * the order alone and gives equal results from parallel threads.
 */
#include "core/intelligence/Rater.h"
#include "core/intelligence/NameCheck.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace kelvo;

namespace {

// The fixed size matters: a Finding sorts its items by size and keeps the input order of equals,
// so with 100 for all of them items[0] is the first entry a test passed in.
FileEntry item(std::string path, std::optional<std::string> note = std::nullopt,
               std::optional<Rating> rating = std::nullopt) {
    FileEntry e;
    e.path = std::move(path);
    e.size = 100;
    e.note = std::move(note);
    e.rating = rating;
    return e;
}

// Rates a list of one finding and takes it back out. at(0) throws on an empty result, so a lost
// finding fails the test instead of reading out of range.
Finding rateOne(FindingKind kind, std::vector<FileEntry> items) {
    auto rated = Rater::rate({Finding(kind, std::move(items))});
    return rated.at(0);
}

const std::string home = "/home/user";
// Held as std::string so that expected notes can be built with + and stored in the optional
// strings of the case tables.
const std::string sensitiveNote(Rater::sensitiveNameNote);
const std::string installerNote(Rater::installerNote);

} // namespace

TEST(Rater, EachKindGetsItsRowReplacingWhatTheFindingHeld) {
    // Kinds outside this set are expected to come out as review, so a new entry in allFindingKinds
    // that rates safe has to be listed here as well.
    const std::set<FindingKind> safeKinds{FindingKind::caches,       FindingKind::logs,          FindingKind::softwareUpdates,
                                          FindingKind::xcodeDerived, FindingKind::deviceSupport, FindingKind::homebrew,
                                          FindingKind::npm,          FindingKind::pip,           FindingKind::gradle};
    for (FindingKind k : allFindingKinds) {
        // The path matches no path rule and the name holds no sensitive word, so the kind alone
        // decides the result.
        Finding f(k, {item(home + "/plain/thing.bin")});
        // Neither branch below expects keep, so an old rating that survives shows up whichever row
        // the kind has.
        f.rating = Rating::keep;
        f.reason = "stale";
        Finding rated = Rater::rate({f}).at(0);
        EXPECT_EQ(rated.rating, safeKinds.contains(k) ? Rating::safe : Rating::review) << rawValue(k);
        EXPECT_FALSE(rated.reason.empty()) << rawValue(k);
        EXPECT_NE(rated.reason, "stale");
        // The finding's rating is not copied down: an item that no rule matched stays without one,
        // which safeSize later reads as "use the finding's".
        EXPECT_EQ(rated.items[0].rating, std::nullopt) << rawValue(k);
    }
    EXPECT_EQ(rateOne(FindingKind::caches, {item(home + "/.cache/x")}).reason,
              "Apps rebuild their caches automatically. They may open a little slower the first time.");
    // The row's reason is given even when the finding has no items.
    EXPECT_EQ(rateOne(FindingKind::oldFiles, {}).reason,
              "Not opened for over a year, but 'old' doesn't mean 'unneeded'.");
}

TEST(Rater, PathRulesInTableOrderWithNotesJoined) {
    struct Case {
        std::string path;
        std::optional<std::string> note;
        std::optional<Rating> rating;
        std::optional<std::string> expectedNote;
    };
    const std::string cloudKit = "Used for iCloud sync. Removing it can force a slow re-sync.";
    // The rating and note are those of the item, not the finding. A rule's note is added after the
    // item's own with a middle dot between them, and stands alone when the item had none. The row
    // holding both Google and CloudKit expects keep, so moving the CloudKit rule below the Google
    // one would break it.
    const Case cases[] = {
        {home + "/Library/Caches/CloudKit/db", std::nullopt, Rating::keep, cloudKit},
        {home + "/Library/Caches/com.apple.bird", std::nullopt, Rating::keep, "Used by iCloud Drive."},
        {home + "/Library/Caches/com.apple.Safari/WebKit", std::nullopt, Rating::safe, "Safari rebuilds its web cache."},
        {home + "/Library/Caches/com.spotify.client/Data", std::nullopt, Rating::safe,
         "Cached audio; it downloads again when played."},
        {home + "/Library/Developer/Xcode/DerivedData/ModuleCache.noindex", std::nullopt, Rating::safe,
         "Rebuilt by Xcode automatically."},
        // Table order decides, not where the substring stands in the path.
        {home + "/Library/Caches/Google/x/Library/Caches/CloudKit", std::nullopt, Rating::keep, cloudKit},
        {home + "/Library/Caches/Google/Chrome", std::string("12 files"), Rating::safe,
         "12 files \u00b7 Browser cache, rebuilt as you browse."},
        // Case-sensitive: no rule, the item keeps what it came with.
        {home + "/library/caches/cloudkit", std::string("as found"), std::nullopt, std::string("as found")},
    };
    for (const Case& c : cases) {
        // The name rule does not cover caches, so any rating seen here comes from a path rule.
        Finding f = rateOne(FindingKind::caches, {item(c.path, c.note)});
        EXPECT_EQ(f.items[0].rating, c.rating) << c.path;
        EXPECT_EQ(f.items[0].note, c.expectedNote) << c.path;
    }
}

TEST(Rater, NameRuleOnlyForTheElevenKindsAndOnlyWhenNoPathRuleApplied) {
    const std::set<FindingKind> eleven{FindingKind::largeFiles,      FindingKind::oldFiles,    FindingKind::oldDownloads,
                                       FindingKind::duplicates,      FindingKind::mailDownloads, FindingKind::receipts,
                                       FindingKind::screenshots,     FindingKind::photoDuplicates, FindingKind::memes,
                                       FindingKind::blurry,          FindingKind::trash};
    // The same file is tried under all kinds. /Stuff/ matches no path rule and "invoice" is a
    // sensitive word, so the kind is the one thing that decides whether the name is tested.
    for (FindingKind k : allFindingKinds) {
        Finding f = rateOne(k, {item(home + "/Stuff/invoice.pdf")});
        if (eleven.contains(k)) {
            EXPECT_EQ(f.items[0].rating, Rating::keep) << rawValue(k);
            EXPECT_EQ(f.items[0].note, sensitiveNote) << rawValue(k);
        } else {
            EXPECT_EQ(f.items[0].rating, std::nullopt) << rawValue(k);
            EXPECT_EQ(f.items[0].note, std::nullopt) << rawValue(k);
        }
    }
    // A path rule wins and the name is not tested.
    Finding f = rateOne(FindingKind::largeFiles, {item(home + "/Library/Caches/Google/invoice.pdf")});
    EXPECT_EQ(f.items[0].rating, Rating::safe);
    EXPECT_EQ(f.items[0].note, "Browser cache, rebuilt as you browse.");
}

TEST(Rater, ItemRulesOnNamedFiles) {
    struct Case {
        FindingKind kind;
        std::string name;
        std::optional<std::string> note;
        std::optional<Rating> rating;
        std::optional<std::string> expectedNote;
    };
    // Names are split before the test: Tax_Return-2023.final.pdf becomes "tax return 2023 final"
    // and MyInvoice.pdf becomes "my invoice". The installer rule ignores the case of the extension
    // (App.DMG), applies to oldDownloads but not to largeFiles, and needs a real extension: a file
    // called just "dmg" has none.
    const Case cases[] = {
        {FindingKind::largeFiles, "Tax_Return-2023.final.pdf", std::nullopt, Rating::keep, sensitiveNote},
        {FindingKind::oldFiles, "MyInvoice.pdf", std::nullopt, Rating::keep, sensitiveNote},
        {FindingKind::duplicates, "lease.pdf", std::string("Copy of ~/Docs/lease.pdf"), Rating::keep,
         "Copy of ~/Docs/lease.pdf \u00b7 " + sensitiveNote},
        {FindingKind::caches, "invoice.pdf", std::nullopt, std::nullopt, std::nullopt},
        // Installers in Old downloads: safe, the installer note replaces any other.
        {FindingKind::oldDownloads, "App.DMG", std::string("3 months old"), Rating::safe, installerNote},
        {FindingKind::oldDownloads, "setup.pkg", std::nullopt, Rating::safe, installerNote},
        {FindingKind::oldDownloads, "ubuntu-22.04.iso", std::nullopt, Rating::safe, installerNote},
        // The name rule comes first: the installer rule is not applied.
        {FindingKind::oldDownloads, "contract.dmg", std::nullopt, Rating::keep, sensitiveNote},
        {FindingKind::oldDownloads, "App.zip", std::nullopt, std::nullopt, std::nullopt},
        {FindingKind::oldDownloads, "dmg", std::nullopt, std::nullopt, std::nullopt},
        {FindingKind::largeFiles, "App.dmg", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The Downloads folder matches no path rule, which leaves the kind, the name and the
        // extension to decide.
        Finding f = rateOne(c.kind, {item(home + "/Downloads/" + c.name, c.note)});
        EXPECT_EQ(f.items[0].rating, c.rating) << c.name;
        EXPECT_EQ(f.items[0].note, c.expectedNote) << c.name;
    }
}

TEST(Rater, AllKeepRuleNeedsAtLeastOneItemAndOwnRatings) {
    const std::string keepPath = home + "/Library/Caches/CloudKit/a";
    struct Case {
        const char* what;
        std::vector<FileEntry> items;
        Rating rating;
    };
    // The row for caches is safe, so safe here means the all-keep rule did not apply. One unrated
    // item is enough to stop it, while a keep that the item brought along counts like one set by a
    // rule. The empty list needs its own guard, since "all items are keep" is trivially true of no
    // items.
    const Case cases[] = {
        {"every item matches a keep path rule", {item(keepPath), item(home + "/Library/Caches/com.apple.bird")}, Rating::keep},
        {"one item without a rating", {item(keepPath), item(home + "/Library/Caches/other")}, Rating::safe},
        {"an item that came rated keep", {item(keepPath), item(home + "/x", std::nullopt, Rating::keep)}, Rating::keep},
        {"no items", {}, Rating::safe},
    };
    for (const Case& c : cases) {
        Finding f = rateOne(FindingKind::caches, c.items);
        EXPECT_EQ(f.rating, c.rating) << c.what;
        // Compares two truth values: the special reason must appear exactly when the rating is
        // keep, so neither may change without the other.
        EXPECT_EQ(f.reason == "Every item here looks important.", c.rating == Rating::keep) << c.what;
    }
    // Name-rule keeps count too.
    Finding docs = rateOne(FindingKind::oldFiles, {item(home + "/passport.jpg"), item(home + "/w2.pdf")});
    EXPECT_EQ(docs.rating, Rating::keep);
    EXPECT_EQ(docs.reason, "Every item here looks important.");
}

TEST(Rater, ChangesOnlyRatingsReasonsAndNotesKeepingOrder) {
    std::vector<Finding> in{Finding(FindingKind::trash, {item(home + "/.local/share/Trash/files/bank.pdf"), item(home + "/b")}),
                            Finding(FindingKind::npm, {item(home + "/.npm/_cacache")}),
                            Finding(FindingKind::largeFiles, {})};
    // Gives one field that rating must carry over a value other than its default, so that dropping
    // it is noticed.
    in[0].items[1].modified = Date{} + std::chrono::hours(5);
    std::vector<Finding> out = Rater::rate(in);
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        // Starts from the input and takes over just the fields that rate may change. The
        // comparison of whole findings below then fails if anything else differs, including the
        // order of items.
        Finding expected = in[i];
        expected.rating = out[i].rating;
        expected.reason = out[i].reason;
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same j.
        ASSERT_EQ(out[i].items.size(), in[i].items.size());
        for (std::size_t j = 0; j < in[i].items.size(); ++j) {
            expected.items[j].rating = out[i].items[j].rating;
            expected.items[j].note = out[i].items[j].note;
        }
        EXPECT_EQ(out[i], expected);
    }
    EXPECT_EQ(out[0].items[0].rating, Rating::keep);
    EXPECT_FALSE(out[0].cleanable);
    EXPECT_TRUE(Rater::rate({}).empty());
}

TEST(Rater, SameResultsFromManyThreadsAtOnce) {
    std::vector<Finding> in;
    std::vector<FileEntry> items;
    // A token such as "payroll" is decided by the word vectors, and such verdicts go into a cache
    // that the calls share, so the threads meet there.
    for (const char* n : {"Payroll_March.xlsx", "holiday-beach.jpg", "MortgageOffer.pdf", "invoicing 2021.ods",
                          "IMG_0042.HEIC", "contractual_terms.docx", "wallpaper.png", "medication list.txt"})
        items.push_back(item(home + "/Documents/" + n));
    in.emplace_back(FindingKind::largeFiles, items);
    in.emplace_back(FindingKind::duplicates, items);
    // Sized before the threads start: each thread holds a reference to its own element, and
    // growing the vector would leave those references dangling.
    std::vector<std::vector<Finding>> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results) threads.emplace_back([&in, &r] { r = Rater::rate(in); });
    // All threads must be joined before results is read and before the captured locals go out of
    // scope.
    for (auto& t : threads) t.join();
    // Tests agreement between the runs, not whether the ratings are right; the tests above do
    // that.
    for (const auto& r : results) EXPECT_EQ(r, results[0]);
}
