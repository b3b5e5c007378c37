// A 2,000-file clean-up killed with SIGKILL at random points of its move,
// then started again as Kelvo would be: prints, over the trials, the files
// lost, the files in the Trash that History does not list, and the info files
// without their item (or empty); all three should be 0. Beforehand it times
// whole clean-ups with the record saved as the move goes on against clean-ups
// saving it only before and after, and prints what a record of 2,000 items
// weighs in "history.json".
//
//   cleanup_kill [--files N] [--trials T] [--runs R] [--checkpoint-ms M]
//
// This program is also the child that does each clean-up (see
// tests/app/KilledCleanUp.h).
#include "KilledCleanUp.h"
#include "core/safety/Persist.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

using namespace kelvo;
using namespace kelvo::testing;

namespace {

double medianMs(std::vector<std::chrono::microseconds> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2].count() / 1000.0;
}

// Whole clean-ups (not killed), with the given saving cadence.
std::vector<std::chrono::microseconds> wholeRuns(int files, int runs, const char* checkpointMs, std::size_t* weight) {
    setenv("KELVO_CHECKPOINT_MS", checkpointMs, 1);
    std::vector<std::chrono::microseconds> took;
    for (int r = 0; r < runs; ++r) {
        FixtureHome fx;
        const auto made = killed::makeJunk(fx, files);
        const killed::Figures f = killed::trial(fx, made, std::nullopt);
        if (f.moved != files || f.lost + f.unlisted + f.orphans != 0) std::fprintf(stderr, "a whole run went wrong\n");
        took.push_back(f.took);
        if (weight) *weight = readFile(Persist::dir() + "/history.json").size();
    }
    unsetenv("KELVO_CHECKPOINT_MS");
    return took;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], killed::childFlag) == 0) return killed::runChild();
    int files = 2000, trials = 20, runs = 5;
    std::string checkpoint = "250";  // AppEnvironment's cadence
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--files")) files = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--trials")) trials = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--checkpoint-ms")) checkpoint = argv[i + 1];
    }

    // Alternating, so that the machine's load falls on both alike.
    std::vector<std::chrono::microseconds> saving, endsOnly;
    std::size_t weight = 0;
    for (int r = 0; r < runs; ++r) {
        auto a = wholeRuns(files, 1, checkpoint.c_str(), &weight);
        auto b = wholeRuns(files, 1, "3600000", nullptr);
        saving.insert(saving.end(), a.begin(), a.end());
        endsOnly.insert(endsOnly.end(), b.begin(), b.end());
    }
    const double withMs = medianMs(saving), withoutMs = medianMs(endsOnly);
    std::printf("files=%d whole-runs=%d\n", files, runs);
    std::printf("clean-up saving every %s ms: median %.1f ms\n", checkpoint.c_str(), withMs);
    std::printf("clean-up saving before and after only: median %.1f ms\n", withoutMs);
    std::printf("ratio=%.3f\n", withoutMs > 0 ? withMs / withoutMs : 0.0);
    std::printf("history.json with one record of %d items: %zu bytes (%.0f per item)\n", files, weight,
                files ? double(weight) / files : 0.0);

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long long> at(0, static_cast<long long>(withMs * 1000));
    int lost = 0, unlisted = 0, orphans = 0, midway = 0;
    for (int t = 0; t < trials; ++t) {
        FixtureHome fx;
        const auto made = killed::makeJunk(fx, files);
        const auto delay = std::chrono::microseconds(at(random));
        const killed::Figures f = killed::trial(fx, made, delay);
        lost += f.lost;
        unlisted += f.unlisted;
        orphans += f.orphans;
        if (f.killed && f.moved > 0 && f.moved < files) ++midway;
        std::printf("trial %d: killed %.1f ms in, %d moved, lost=%d unlisted=%d orphans=%d\n", t + 1,
                    delay.count() / 1000.0, f.moved, f.lost, f.unlisted, f.orphans);
    }
    std::printf("kills=%d mid-move=%d\n", trials, midway);
    std::printf("lost=%d\nunlisted=%d\norphan-or-empty-info=%d\n", lost, unlisted, orphans);
    return lost + unlisted + orphans == 0 ? 0 : 1;
}
