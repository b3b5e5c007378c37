/*
 * Checks that uninstalling moves the application to the Trash before its leftovers, and leaves
 * those where they are when the application does not go. The first test picks the application out
 * of a plan; the others hand chosen entries and a mover to moveApplicationFirst, then compare the
 * notice, the record and what is left on disk. The movers end in the real Cleaner, except for one
 * forced refusal, so these tests work on real files in a fixture home.
 */
#include "core/apps/AppListing.h"
#include "core/apps/Uninstall.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

using namespace kelvo;
using namespace kelvo::testing;

namespace {

// symlink_status does not follow links, so a dangling link still counts as present. An error other
// than a missing path gives the type none, which counts as present too.
bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

TEST(Uninstall, TheApplicationOfAnUninstallPlanWhenTicked) {
    const AppInfo app{"/home/u/Applications/Editor.AppImage", "Editor", "org.example.Editor", 4096};
    const FileEntry left = entryOf("/home/u/.cache/editor", 4096);
    const CleanPlan plan = AppListing::uninstallPlan(app, {left});
    CleanPlan scan;
    // The application's own path sits in an ordinary scan plan here, so ticking it is not enough:
    // the plan itself has to be an uninstall plan.
    scan.sections.push_back({"caches", "Caches", "folder", {entryOf(app.path, 1)}});

    EXPECT_EQ(Uninstall::application(plan, {app.path, left.path}), app.path);
    EXPECT_EQ(Uninstall::application(plan, {left.path}), std::nullopt);  // unticked: the leftovers alone
    EXPECT_EQ(Uninstall::application(scan, {app.path}), std::nullopt);
}

// The application moves first and alone; the leftovers follow only when it is
// in the Trash. A protected, vanished or refused application moves nothing.
TEST(Uninstall, LeftoversMoveOnlyAfterTheApplication) {
    FixtureHome fx;
    const std::string protectedApp = fx.root() + "/opt/Editor.AppImage";  // outside home: protected
    // The file has to exist, or the notice would be the one for a vanished application.
    writeFile(protectedApp, "image");
    const std::string refusedApp = fx.write("Applications/Refused.AppImage", "image");
    const std::string app = fx.write("Applications/Editor.AppImage", "image");

    struct Case {
        std::string what, application, notice;
        bool moved;
    };
    const std::vector<Case> cases{
        {"protected", protectedApp,
         "The application couldn't be moved: Kelvo protects the place it lies in. Its leftovers were left in place too.",
         false},
        {"gone", fx.path("Applications/Gone.AppImage"),
         "The application couldn't be moved: it is no longer there. Its leftovers were left in place too.", false},
        {"refused", refusedApp,
         "The application couldn't be moved to the Trash. Its leftovers were left in place too.", false},
        {"moved", app, "", true},
    };
    for (const Case& c : cases) {
        // Both leftovers are written again for each row, so every case starts with them in place.
        const std::string settings = fx.write(".config/Editor/settings.ini", "font=12");
        const std::string cache = fx.write(".cache/editor/blob", "cached");
        // The application stands second and fourth, so the expected calls show that its entries
        // are picked by path and not by position.
        const std::vector<FileEntry> chosen{entryOf(settings, 10), entryOf(c.application, 30), entryOf(cache, 20),
                                            entryOf(c.application, 30)};  // in two sections
        std::vector<std::vector<std::string>> calls;  // the paths of each call of the mover
        const Uninstall::Mover mover = [&](const std::vector<FileEntry>& items, const std::string& title,
                                           const Cleaner::Progress& progress, const Cleaner::Moved& moved) {
            // Noted before the refusal below, so a refused attempt counts as a call as well.
            std::vector<std::string>& paths = calls.emplace_back();
            for (const FileEntry& e : items) paths.push_back(e.path);
            // Looking at the front entry is enough, because the application's entries arrive in a
            // call of their own.
            if (items.front().path == refusedApp) {  // what a read-only or foreign folder does
                CleanRecord none;
                // One failure for two entries of the same path; the two leftovers bring the
                // outcome's count to 3.
                none.failed = 1;
                return none;
            }
            return Cleaner::run(items, title, progress, moved);
        };
        std::vector<int> done;
        const auto progress = [&](int d, int total, const std::string&) {
            // The total counts the chosen entries with the repeat: 2 for the application and 2
            // leftovers.
            EXPECT_EQ(total, 4) << c.what;
            done.push_back(d);
        };

        const Uninstall::Outcome out =
            Uninstall::moveApplicationFirst(chosen, c.application, "Uninstall Editor", progress, nullptr, mover);
        EXPECT_EQ(out.notice, c.notice) << c.what;
        // The second call of the mover has to carry the count on; starting again from 1 would
        // break the order.
        EXPECT_TRUE(std::is_sorted(done.begin(), done.end())) << c.what;
        ASSERT_FALSE(done.empty()) << c.what;
        // A full move ends at 3, one for the application and two for the leftovers. A failed one
        // still brings the count up to the total of 4.
        EXPECT_EQ(done.back(), c.moved ? 3 : 4) << c.what;  // the Cleaner drops the repeat
        if (c.moved) {
            EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{app, app}, {settings, cache}})) << c.what;
            ASSERT_EQ(out.record.items.size(), 3u) << c.what;
            EXPECT_EQ(out.record.items[0].original, app);
            EXPECT_EQ(out.record.failed, 0);
            EXPECT_EQ(out.record.title, "Uninstall Editor");
            for (const std::string& p : {app, settings, cache}) EXPECT_FALSE(exists(p)) << p;
        } else {
            EXPECT_EQ(calls.size(), 1u) << c.what;  // the leftovers never reached the mover
            EXPECT_TRUE(out.record.items.empty()) << c.what;
            EXPECT_EQ(out.record.failed, 3) << c.what;  // the application and both leftovers
            for (const std::string& p : {settings, cache}) EXPECT_TRUE(exists(p)) << c.what << " " << p;
        }
    }
    EXPECT_TRUE(exists(protectedApp));
    EXPECT_TRUE(exists(refusedApp));
}

// A folder whose entries cannot be moved, even by root: immutable while it lives.
class ImmutableFolder {
public:
    explicit ImmutableFolder(std::string path) : path_(std::move(path)) { set_ = flag(true); }
    // Clears the flag only if this object managed to set it. Left on, it would keep the folder's
    // files from being deleted after the test.
    ~ImmutableFolder() {
        if (set_) flag(false);
    }
    bool set() const { return set_; }

private:
    // Reads the current flags first and changes a single bit, so the folder's other attributes
    // survive. False means that the open or one of the two ioctl calls failed.
    bool flag(bool on) const {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    std::string path_;
    bool set_ = false;
};

TEST(Uninstall, AFolderThatRefusesTheMoveMovesNothing) {
    FixtureHome fx;
    const std::string app = fx.write("Applications/Editor.AppImage", "image");
    const std::string cache = fx.write(".cache/editor/blob", "cached");
    // Declared after the fixture and therefore destroyed before it, so the folder can be changed
    // again by the time the fixture goes.
    ImmutableFolder folder(fx.path("Applications"));
    // Setting the flag takes a privilege that ordinary accounts lack and a file system that knows
    // it, so many runs skip from here.
    if (!folder.set()) GTEST_SKIP() << "this file system or user cannot make a folder immutable";
    const auto out = Uninstall::moveApplicationFirst(
        {entryOf(app, 5), entryOf(cache, 6)}, app, "Uninstall Editor", nullptr, nullptr,
        [](const std::vector<FileEntry>& items, const std::string& title, const Cleaner::Progress& p,
           const Cleaner::Moved& m) { return Cleaner::run(items, title, p, m); });
    EXPECT_EQ(out.notice, "The application couldn't be moved: your account may not change the folder it lies in. "
                          "Its leftovers were left in place too.");
    EXPECT_TRUE(out.record.items.empty());
    // One for the application and one for the leftover that stayed behind.
    EXPECT_EQ(out.record.failed, 2);
    EXPECT_TRUE(exists(app));
    EXPECT_TRUE(exists(cache));
}

TEST(Uninstall, AnApplicationAloneSaysNothingOfLeftovers) {
    FixtureHome fx;
    const std::string gone = fx.path("Applications/Gone.AppImage");
    const auto out = Uninstall::moveApplicationFirst(
        {entryOf(gone, 1)}, gone, "Uninstall Gone", nullptr, nullptr,
        [](const std::vector<FileEntry>& items, const std::string& title, const Cleaner::Progress& p,
           const Cleaner::Moved& m) { return Cleaner::run(items, title, p, m); });
    EXPECT_EQ(out.notice, "The application couldn't be moved: it is no longer there.");
    EXPECT_EQ(out.record.failed, 1);
}

} // namespace
