// Lists and identifies generated applications the way the Applications
// screen does before it publishes their names (list both folders, read each
// identifier, sort), and prints the median of several warm runs.
//   - 500 AppImages (linux): an ELF stub followed by a SquashFS holding the
//     desktop entry and an icon; the peer is what a user would run to read
//     the same names, `unsquashfs -o <offset> -l` once per image, run here
//     on every image in turn.
//   - 500 ".app" bundles with XML and binary Info.plist files (mac profile).
// Goal: names published in under 100 ms for 500 applications.
//
// Usage: apps [count] [runs]   (defaults 500 and 7; trees in $TMPDIR or /tmp)
#include "core/apps/AppListing.h"
#include "platform/desktop/AppIdentity.h"
#include "support/AppImageFixture.h"
#include "support/FixtureHome.h"


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace kelvo;
using Steady = std::chrono::steady_clock;

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Milliseconds of each of `runs` runs after one warm-up.
std::vector<double> timed(int runs, const std::function<void()>& work) {
    work();
    std::vector<double> out;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = Steady::now();
        work();
        out.push_back(std::chrono::duration<double, std::milli>(Steady::now() - t0).count());
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 500;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    const char* tmp = std::getenv("TMPDIR");
    const std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelvo-bench-apps-" + std::to_string(count);
    const std::string opt = root + "/opt", user = root + "/home/Applications";
    const std::string allApps = root + "/Applications";
    const std::size_t stubSize = testing::elfStub().size();

    if (!std::filesystem::exists(root + "/.done")) {
        std::filesystem::remove_all(root);
        for (int k = 0; k < count; ++k) {
            const std::string id = "org.example.App" + std::to_string(k);
            const std::string folder = k % 2 ? user : opt;
            testing::writeAppImage(folder + "/App " + std::to_string(k) + "-x86_64.AppImage",
                                   testing::typicalAppImageFiles(id, testing::pseudoRandomBytes(6000, k)));
            testing::writeFile((k % 2 ? root + "/home/Applications" : allApps) + "/App " + std::to_string(k) +
                                   ".app/Contents/Info.plist",
                               testing::infoPlist("com.example.app" + std::to_string(k), k % 3 == 0));
        }
        testing::writeFile(root + "/.done", "");
    }

    // AppImages.
    auto images = platform::appCatalogue(platform::ProfileKind::linux, {opt, user});
    std::size_t listed = 0, identified = 0;
    const double kelvoImages = median(timed(runs, [&] {
        auto apps = AppListing::list(*images, platform::kAppId);
        listed = apps.size();
        identified = std::count_if(apps.begin(), apps.end(), [](const AppInfo& a) { return !a.bundleID.empty(); });
    }));
    std::vector<std::string> paths;
    for (const std::string& folder : {opt, user})
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().extension() == ".AppImage") paths.push_back(e.path().string());
    bool peerOk = true;
    const double peer = median(timed(std::max(1, runs / 2), [&] {
        for (const std::string& p : paths)
            peerOk = testing::runQuietly({"unsquashfs", "-o", std::to_string(stubSize), "-l", p}) && peerOk;
    }));
    std::printf("AppImages: %zu listed, %zu identified\n", listed, identified);
    std::printf("  Kelvo listing + identifying: median %.1f ms of %d runs (goal < 100 ms)\n", kelvoImages, runs);
    if (peerOk)
        std::printf("  unsquashfs -l per image:     median %.1f ms  -> Kelvo faster by %.1fx\n", peer, peer / kelvoImages);
    else
        std::printf("  unsquashfs could not be run: no peer figure\n");

    // Bundles.
    auto bundles = platform::appCatalogue(platform::ProfileKind::mac, {allApps, root + "/home/Applications"});
    const double kelvoBundles = median(timed(runs, [&] {
        auto apps = AppListing::list(*bundles, platform::kAppId);
        listed = std::count_if(apps.begin(), apps.end(), [](const AppInfo& a) { return !a.bundleID.empty(); });
    }));
    std::printf(".app bundles: %zu identified\n", listed);
    std::printf("  Kelvo listing + identifying: median %.1f ms of %d runs (goal < 100 ms)\n", kelvoBundles, runs);
    return kelvoImages < 100 && kelvoBundles < 100 ? 0 : 1;
}
