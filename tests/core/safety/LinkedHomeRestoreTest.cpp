// A clean-up and its restore with HOME a symbolic link to the real folder and
// ~/.cache on a file system of its own (a tmpfs), whose Trash records the
// resolved place. Mounting needs root: the test runs in a child process with a
// private mount namespace, so the mount ends with the child, and is skipped
// (saying why) where no mount can be made.
#include "core/safety/Cleaner.h"
#include "core/safety/Safety.h"
#include "platform/places/Home.h"
#include "platform/trash/Trash.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelvo;
using kelvo::testing::entryOf;
using kelvo::testing::FixtureHome;
using kelvo::testing::readFile;
using kelvo::testing::writeFile;
namespace fs = std::filesystem;

namespace {

constexpr int kSkipped = 77;

// What went wrong, one line each; "" when all held.
std::string linkedHomeScenario(const FixtureHome& fx) {
    std::string problems;
    auto check = [&](bool ok, const std::string& what) {
        if (!ok) problems += what + "\n";
    };
    const std::string linked = fx.root() + "/linked-home";
    fs::create_directory_symlink(fx.home(), linked);
    setenv("HOME", linked.c_str(), 1);
    setenv("XDG_CACHE_HOME", "", 1);
    setenv("XDG_DATA_HOME", "", 1);
    platform::reloadHomeFolder();
    check(Safety::home() == fx.home(), "home read as " + Safety::home());

    // A path as a scan gives it, built on the home folder.
    const std::string original = Safety::home() + "/.cache/app/blob.bin";
    writeFile(original, "cached");
    CleanRecord r = Cleaner::run({entryOf(original, 6)}, "t", nullptr);
    check(r.items.size() == 1 && r.failed == 0, "the clean-up moved nothing");
    if (r.items.size() != 1) return problems;
    check(r.items[0].trashed.rfind(fx.home() + "/.cache/.Trash-", 0) == 0,
          "trashed into " + r.items[0].trashed + ", not the cache's own Trash");
    check(platform::recordedOriginal(r.items[0].trashed) == original, "the .trashinfo names another place");
    Cleaner::RestoreOutcome out = Cleaner::restore(r);
    check(out.restored == 1 && out.failed == 0, "the restore refused the item");
    check(readFile(original) == "cached", "the item is not back in place");

    // A record written while the home was read through its link names the
    // linked place; the .trashinfo names the resolved one. Still the same place.
    const std::string older = Safety::home() + "/.cache/app/older.bin";
    writeFile(older, "older");
    platform::TrashOutcome moved = platform::moveToTrash(older);
    check(moved.ok(), "the older item could not be trashed");
    if (!moved.ok()) return problems;
    CleanRecord old;
    old.items.push_back(TrashedItem{linked + "/.cache/app/older.bin", moved.path, 5, false});
    Cleaner::RestoreOutcome back = Cleaner::restore(old);
    check(back.restored == 1 && back.failed == 0, "the older record's item was refused");
    check(readFile(older) == "older", "the older item is not back in place");
    return problems;
}

} // namespace

TEST(LinkedHomeRestore, FromASecondFileSystemTheItemGoesBack) {
    FixtureHome fx;
    fx.mkdir(".cache");
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        auto report = [&](const std::string& text, int status) {
            (void)!::write(pipeFds[1], text.data(), text.size());
            ::_exit(status);
        };
        if (::unshare(CLONE_NEWNS) != 0) report(std::string("no private mount namespace: ") + strerror(errno), kSkipped);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            report(std::string("mounts cannot be made private: ") + strerror(errno), kSkipped);
        if (::mount("kelvo-test", fx.path(".cache").c_str(), "tmpfs", 0, "size=8m,mode=0700") != 0)
            report(std::string("no tmpfs can be mounted: ") + strerror(errno), kSkipped);
        std::string problems;
        try {
            problems = linkedHomeScenario(fx);
        } catch (const std::exception& e) {
            problems = std::string("threw: ") + e.what();
        }
        ::umount2(fx.path(".cache").c_str(), MNT_DETACH);
        report(problems, problems.empty() ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    if (WEXITSTATUS(status) == kSkipped) GTEST_SKIP() << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    EXPECT_EQ(said, "");
}
