#pragma once
// A clean-up killed part-way, and what the next start finds of it: shared by
// the kill test and bench/cleanup_kill. A child process (this same program,
// run with childFlag) moves every file below ~/junk of the fixture home that
// HOME points at through AppModel's clean-up; the parent kills it with
// SIGKILL at a chosen moment after the move began, starts a model as the next
// start of Kelvo would, and counts files lost, files in the Trash that History
// does not list, and info files without their item (or empty).
#include "TestDisk.h"
#include "app/state/AppModel.h"
#include "support/FixtureHome.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QThreadPool>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kelvo::testing::killed {

inline constexpr const char* childFlag = "--clean-up-child";

struct Figures {
    int lost = 0;      // in neither its place nor the Trash
    int unlisted = 0;  // in the Trash, not listed (unrestored) in History
    int orphans = 0;   // info files without their item, empty ones, leftovers in info/
    int moved = 0;     // files in the Trash
    bool killed = false;  // the child was still running when the signal came
    std::chrono::microseconds took{0};  // the child's move, when it was not killed
};

inline std::vector<FileEntry> junkEntries(const std::string& home) {
    std::vector<FileEntry> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home + "/junk"))
        if (e.is_regular_file()) out.push_back(entryOf(e.path().string(), allocatedBytes(e.path().string())));
    return out;
}

// The child: one clean-up of ~/junk through AppModel, with the real Trash
// mover and stored files. Writes "moving\n" on stdout just before confirming
// and "done <microseconds the move took>\n" at the end.
inline int runChild() {
    QThreadPool pool;
    AppEnvironment env;
    env.volumeInterval = std::chrono::hours(1);
    env.cleaningMinimum = std::chrono::milliseconds(0);
    // The bench compares saving cadences.
    if (const char* ms = std::getenv("KELVO_CHECKPOINT_MS")) env.cleaningCheckpoint = std::chrono::milliseconds(std::atoll(ms));
    env.disk = TestDisk::sources(std::make_shared<TestDisk>());
    env.measurePool = &pool;
    AppModel model(env);
    PlanSection section;
    section.id = "caches";
    section.entries = junkEntries(std::getenv("HOME"));
    CleanPlan plan;
    plan.title = "Smart Scan clean-up";
    std::set<std::string> selected;
    for (const FileEntry& e : section.entries) selected.insert(e.path);
    plan.sections.push_back(std::move(section));
    std::fputs("moving\n", stdout);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    model.confirm(plan, selected);
    // The move has returned once its record is in History.
    std::optional<std::chrono::steady_clock::time_point> moved;
    while (!(model.cleaning() && model.cleaning()->finished)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (!moved && !model.history().empty()) moved = std::chrono::steady_clock::now();
    }
    if (!moved) moved = std::chrono::steady_clock::now();
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(*moved - start);
    std::printf("done %lld\n", static_cast<long long>(took.count()));
    std::fflush(stdout);
    pool.waitForDone();
    return 0;
}

// Files of distinct content below ~/junk, in a few folders.
inline std::map<std::string, std::string> makeJunk(const FixtureHome& fx, int files) {
    std::map<std::string, std::string> made;
    for (int i = 0; i < files; ++i) {
        const std::string rel = "junk/d" + std::to_string(i % 8) + "/file-" + std::to_string(i) + ".bin";
        made[fx.write(rel, "content " + std::to_string(i) + "\n")] = "content " + std::to_string(i) + "\n";
    }
    return made;
}

// Runs the child on `fx` (whose files makeJunk made), kills it `killAfter`
// after it said it was moving (never, when empty), then counts what the next
// start finds.
inline Figures trial(const FixtureHome& fx, const std::map<std::string, std::string>& made,
                     std::optional<std::chrono::microseconds> killAfter) {
    Figures out;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return out;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        char self[] = "/proc/self/exe";
        char flag[64];
        std::snprintf(flag, sizeof flag, "%s", childFlag);
        char* argv[] = {self, flag, nullptr};
        ::execv(self, argv);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    FILE* from = ::fdopen(pipeFds[0], "r");
    char line[128] = {};
    if (from && std::fgets(line, sizeof line, from) && killAfter) {
        std::this_thread::sleep_for(*killAfter);
        out.killed = ::kill(child, SIGKILL) == 0;
    }
    while (from && std::fgets(line, sizeof line, from)) {
        long long us = 0;
        if (std::sscanf(line, "done %lld", &us) == 1) out.took = std::chrono::microseconds(us);
    }
    if (from) std::fclose(from);
    int status = 0;
    ::waitpid(child, &status, 0);
    out.killed = out.killed && WIFSIGNALED(status);

    // The next start.
    std::set<std::string> listed;
    {
        QThreadPool pool;
        AppEnvironment env;
        env.volumeInterval = std::chrono::hours(1);
        env.disk = TestDisk::sources(std::make_shared<TestDisk>());
        env.measurePool = &pool;
        {
            AppModel model(env);
            // The lists are read off the main thread and published once.
            QEventLoop published;
            QObject::connect(&model, &AppModel::historyChanged, &published, &QEventLoop::quit);
            QTimer::singleShot(10000, &published, &QEventLoop::quit);
            published.exec();
            for (const CleanRecord& r : model.history())
                for (const TrashedItem& item : r.items)
                    if (!item.restored) listed.insert(item.trashed);
        }
        pool.waitForDone();
    }
    const std::string trash = fx.path(".local/share/Trash");
    std::set<std::string> trashedContent;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(trash + "/files", ec)) {
        ++out.moved;
        trashedContent.insert(readFile(e.path().string()));
        if (!listed.count(e.path().string())) ++out.unlisted;
    }
    for (const auto& e : std::filesystem::directory_iterator(trash + "/info", ec)) {
        const std::string name = e.path().filename().string();
        const std::string suffix = ".trashinfo";
        const bool isInfo = name.size() > suffix.size() && name.ends_with(suffix);
        struct stat st {};
        const bool itemThere =
            isInfo && ::lstat((trash + "/files/" + name.substr(0, name.size() - suffix.size())).c_str(), &st) == 0;
        if (!itemThere || std::filesystem::file_size(e.path(), ec) == 0) ++out.orphans;
    }
    for (const auto& [path, content] : made)
        if (readFile(path) != content && !trashedContent.count(content)) ++out.lost;
    return out;
}

} // namespace kelvo::testing::killed
