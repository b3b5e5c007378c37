// Calibrates the photo labels on a set written by gen_photo_kinds: every
// image is thumbnailed and labelled as the photo analyser does, sorted by the
// analyser's label tests (screenshot, then receipt, then meme, then blurry by
// sharpness), and compared with the kind in the manifest.
//
//   photo_labels <folder> [threads=8]
//
// Prints per kind: count, precision, recall; then the median time per image,
// the share of it spent on images that ran OCR, and the peak memory. Per kind
// it also counts the pictures that ran OCR and read the larger decode, and
// the processor time their labelling took.
// KELVO_LABELS_DEBUG=1 also lists every image sorted wrongly with its labels.
#include "core/photos/PhotoAnalyzer.h"
#include "core/photos/PhotoFindings.h"
#include "platform/image/ImageFile.h"
#include "platform/image/labels/ImageLabels.h"
#include "platform/image/labels/PictureClassifier.h"
#include "platform/image/labels/FaceEvidence.h"
#include "platform/image/labels/LabelRules.h"
#include "platform/image/labels/TextRecognizer.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kelvo::platform;

namespace {

struct Item {
    std::string path, kind;
    std::string predicted;
    std::vector<Classification> labels;
    double ms = 0;
    bool ocr = false;
    double largerMs = 0;  // reading the larger decode, within ms
    double cpuMs = 0;     // the labelling's processor time on its thread
    bool larger = false;
    double sharpness = 0;
    labels::PictureStatistics stats;
    labels::PaperRegion paper;
    labels::CaptionBands captions;
    int pageLines = 0;
    int headerBar = 0;
    std::vector<labels::RecognizedLine> text;
    std::size_t lines = 0;
};

// How the photo analyser sorts this one picture: its labels, sharpness and
// width alone decide (one picture has nothing to be similar to).
std::string sortedAs(const std::string& path, const std::vector<Classification>& labels, double sharpness,
                     int width) {
    kelvo::PhotoInfo info;
    info.cand.path = path;
    info.sharpness = sharpness;
    info.width = width;
    for (const auto& label : labels)
        if (label.confidence > 0.15f) info.labels.emplace_back(label.identifier, label.confidence);
    for (const kelvo::Finding& finding : kelvo::photoFindings({info}))
        if (!finding.items.empty()) switch (finding.kind) {
            case kelvo::FindingKind::screenshots: return "screenshot";
            case kelvo::FindingKind::receipts: return "receipt";
            case kelvo::FindingKind::memes: return "meme";
            case kelvo::FindingKind::blurry: return "blurry";
            default: break;
            }
    return "photo";
}

// Processor time rather than elapsed time: other work on a shared machine
// barely moves it.
double threadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void analyse(Item& item) {
    std::optional<ImageProperties> properties = readImageProperties(item.path);
    std::optional<Bitmap> thumbnail = properties ? readThumbnail(item.path, 512) : std::nullopt;
    if (!thumbnail) return;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    labels::LargerReader reader = [&](int side) {
        const auto begin = std::chrono::steady_clock::now();
        auto larger = readThumbnail(item.path, side);
        item.larger = true;
        item.largerMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        return larger;
    };
    const auto evidence = labels::gatherEvidence(*thumbnail, *properties, reader);
    item.labels = labels::labelsFor(evidence);
    item.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    item.cpuMs = threadCpuMs() - cpuStart;
    item.ocr = evidence.ocrRan;
    item.stats = evidence.statistics;
    item.lines = evidence.lines.size();
    item.paper = evidence.paper;
    item.captions = evidence.captions;
    item.pageLines = evidence.pageLines;
    item.headerBar = evidence.headerBar;
    item.text = evidence.text;
    item.sharpness = kelvo::PhotoAnalyzer::laplacianVariance(*thumbnail);
    item.predicted = sortedAs(item.path, item.labels, item.sharpness, properties->width);
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The memory one thread's OCR engine and face cascade take: engines are made
// on `threads` threads, measured while all are alive.
double engineMegabytesPerThread(int threads) {
    const cv::Mat tiny(64, 256, CV_8UC1, cv::Scalar(255));
    const long before = residentKb();
    std::mutex mutex;
    std::condition_variable cv;
    int ready = 0;
    bool measured = false;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            labels::recognizeText(tiny, {0, 0, tiny.cols, tiny.rows});
            labels::findFaces(tiny);
            std::unique_lock lock(mutex);
            ++ready;
            cv.notify_all();
            cv.wait(lock, [&] { return measured; });
        });
    long after = 0;
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return ready == threads; });
        after = residentKb();
        measured = true;
        cv.notify_all();
    }
    for (auto& t : pool) t.join();
    return (after - before) / 1024.0 / threads;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [threads=8]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const int threads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
    std::vector<Item> items;
    std::ifstream manifest(folder + "/manifest.tsv");
    for (std::string line; std::getline(manifest, line);) {
        std::istringstream fields(line);
        Item item;
        std::string relative, group;
        if (std::getline(fields, relative, '\t') && std::getline(fields, item.kind, '\t')) {
            item.path = folder + "/" + relative;
            items.push_back(std::move(item));
        }
    }
    if (items.empty()) {
        std::fprintf(stderr, "no manifest in %s\n", folder.c_str());
        return 1;
    }

    std::printf("OCR engine and face cascade: %.1f MB per thread (%d threads)\n", engineMegabytesPerThread(threads),
                threads);
    std::atomic<std::size_t> next{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (std::size_t i; (i = next++) < items.size();) analyse(items[i]);
        });
    for (auto& t : pool) t.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const char* kinds[] = {"photo", "screenshot", "receipt", "meme", "blurry"};
    // Where the labelling's time goes: per kind, the pictures that ran OCR,
    // those that read the larger decode, and the labelling time of all.
    std::printf("%-11s %6s %9s %7s %6s %7s %9s\n", "kind", "count", "precision", "recall", "ocr", "larger",
                "cpu ms");
    for (const char* kind : kinds) {
        int count = 0, predicted = 0, right = 0, ocr = 0, larger = 0;
        double ms = 0;
        for (const auto& item : items) {
            count += item.kind == kind;
            predicted += item.predicted == kind;
            right += item.kind == kind && item.predicted == kind;
            if (item.kind != kind) continue;
            ocr += item.ocr;
            larger += item.larger;
            ms += item.cpuMs;
        }
        std::printf("%-11s %6d %9.3f %7.3f %6d %7d %9.0f\n", kind, count, predicted ? double(right) / predicted : 1.0,
                    count ? double(right) / count : 1.0, ocr, larger, ms);
    }
    std::vector<double> all, plain;
    double ocrTotal = 0, total = 0;
    int ocrCount = 0;
    for (const auto& item : items) {
        all.push_back(item.ms);
        total += item.ms;
        if (item.ocr) {
            ++ocrCount;
            ocrTotal += item.ms;
        } else {
            plain.push_back(item.ms);
        }
    }
    std::vector<double> ocrOnly;
    for (const auto& item : items)
        if (item.ocr) ocrOnly.push_back(item.ms);
    // The OCR share: what the images that ran OCR cost beyond a plain image.
    const double ocrShare = total > 0 ? std::max(0.0, ocrTotal - ocrCount * median(plain)) / total : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("labelling: median %.1f ms per image (%.1f ms without OCR, %.1f ms with), OCR share %.0f%%, "
                "OCR on %d of %zu images\n",
                median(all), median(plain), median(ocrOnly), 100 * ocrShare, ocrCount, items.size());
    std::printf("labelling alone: %.1f s of CPU, %.2f s spread over %d threads\n", total / 1000, total / 1000 / threads,
                threads);
    std::printf("wall %.2f s on %d threads (full-size decoding included), peak memory %ld MB\n", wall, threads,
                usage.ru_maxrss / 1024);

    if (const char* debug = std::getenv("KELVO_LABELS_DEBUG"); debug && (*debug == '1' || *debug == '2' || *debug == '3')) {
        for (const auto& item : items) {
            if (item.kind == item.predicted && *debug == '1') continue;
            std::printf("%s %s -> %s  flat %.2f top %.2f edges %.1f lines %zu sheet %.2f ink %.3f page %d "
                        "caption %.3f/%.3f bar %d sharp %.0f ocr %d larger %.0fms %.0fms |",
                        item.path.c_str(), item.kind.c_str(), item.predicted.c_str(), item.stats.flatShare,
                        item.stats.topColourShare, item.stats.straightEdges, item.lines, item.paper.share,
                        item.paper.inkShare, item.pageLines, item.captions.top, item.captions.bottom,
                        item.headerBar, item.sharpness, item.ocr, item.largerMs, item.ms);
            for (const auto& l : item.labels) std::printf(" %s %.2f", l.identifier.c_str(), l.confidence);
            std::printf(" |");
            for (const auto& line : item.text)
                for (const auto& w : line.words)
                    if (*debug == '3')
                        std::printf(" %s:%.0f@%d,%d,%dx%d", w.text.c_str(), 100 * w.confidence, w.box.x, w.box.y,
                                    w.box.width, w.box.height);
                    else
                        std::printf(" %s:%.0f", w.text.c_str(), 100 * w.confidence);
            std::printf("\n");
        }
    }
    return 0;
}
