#include "platform/image/labels/TextRecognizer.h"

#include <opencv2/imgproc.hpp>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <time.h>

namespace kelvo::platform::labels {

namespace {

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Tesseract's recognizer spreads each line over a team of OpenMP threads.
// Called from many threads at once, that puts several times more threads
// than cores in contention and makes reading ten times slower, so OpenMP
// teams are kept to the thread that meets them. libgomp comes with
// Tesseract; it is looked up rather than linked, and a build without OpenMP
// simply lacks it.
void oneOpenMpThread() {
    using SetLevels = void (*)(int);
    static const auto set = reinterpret_cast<SetLevels>(::dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    if (set) set(0);  // cheap, and right whether libgomp keeps it per thread or per process
}

// A started engine, or null when Tesseract cannot start.
std::unique_ptr<tesseract::TessBaseAPI> startEngine() {
    const std::string folder = tessdataFolder();
    if (folder.empty()) return nullptr;
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // The legacy engine and its data are never loaded: LSTM alone is
    // smaller per engine and reads print at least as well.
    if (api->Init(folder.c_str(), "eng", tesseract::OEM_LSTM_ONLY) != 0) return nullptr;
    api->SetVariable("debug_file", "/dev/null");
    // Everything read is dark on light (captions are turned so first):
    // a second, inverted reading of each doubtful line only costs time.
    api->SetVariable("tessedit_do_invert", "0");
    return api;
}

// The engines, shared by every thread that reads: an engine holds some
// 15 MB, and a picture needing OCR is the exception, so a few engines serve
// all of the analyser's threads and keep its memory bounded. A reader waits
// for a free engine; engines are made as they are first needed.
class EnginePool {
public:
    static constexpr std::size_t kEngines = 6;

    // Never destroyed: Tesseract's own caches go away at exit before a static
    // pool would, and engines torn down after them would touch freed memory.
    static EnginePool& shared() {
        static EnginePool* pool = new EnginePool;
        return *pool;
    }

    // An engine for the caller alone until it is given back; null without OCR.
    tesseract::TessBaseAPI* take() {
        std::unique_lock lock(mutex_);
        if (failed_) return nullptr;
        freed_.wait(lock, [&] { return !idle_.empty() || made_ < kEngines; });
        if (!idle_.empty()) {
            auto* engine = idle_.back();
            idle_.pop_back();
            return engine;
        }
        ++made_;
        lock.unlock();
        auto engine = startEngine();
        lock.lock();
        if (!engine) {
            failed_ = true;
            --made_;
            freed_.notify_all();
            return nullptr;
        }
        engines_.push_back(std::move(engine));
        return engines_.back().get();
    }

    void giveBack(tesseract::TessBaseAPI* engine) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(engine);
        }
        freed_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<tesseract::TessBaseAPI>> engines_;
    std::vector<tesseract::TessBaseAPI*> idle_;
    std::size_t made_ = 0;
    bool failed_ = false;
};

} // namespace

std::string tessdataFolder() {
    static const std::string folder = [] {
        std::vector<std::string> candidates;
        if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix) {
            candidates.push_back(prefix);
            candidates.push_back(std::string(prefix) + "/tessdata");
        }
        for (const char* base : {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata",
                                 "/usr/share/tessdata", "/usr/local/share/tessdata"})
            candidates.push_back(base);
        for (const auto& candidate : candidates)
            if (isFile(candidate + "/eng.traineddata")) return candidate;
        return std::string();
    }();
    return folder;
}

namespace {

// Noise that passed for print can keep Tesseract busy for a second; what it
// has read when its time is up is kept. Print worth reading is done in far
// less. The time is the reading thread's own processor time: on a busy
// machine a reading also waits for a processor, and what it reads must not
// depend on that wait (the same pictures get the same labels on one thread
// as on many, and from one run to the next).
constexpr std::chrono::nanoseconds kReadingBudget = std::chrono::milliseconds(150);
// However busy the machine, no reading holds an engine for longer.
constexpr int kDeadlineMs = 3000;

std::chrono::nanoseconds threadTime() {
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Tesseract asks after every word whether to stop.
bool pastBudget(void* end, int) { return threadTime() > *static_cast<const std::chrono::nanoseconds*>(end); }

// Recognizes `image` (one channel, rows packed) with `mode`; word boxes in its pixels.
std::vector<RecognizedLine> recognize(const cv::Mat& image, tesseract::PageSegMode mode) {
    std::vector<RecognizedLine> lines;
    auto* api = EnginePool::shared().take();
    if (!api) return lines;
    struct GiveBack {
        tesseract::TessBaseAPI* engine;
        ~GiveBack() { EnginePool::shared().giveBack(engine); }
    } giveBack{api};
    oneOpenMpThread();
    api->SetPageSegMode(mode);
    api->SetImage(image.data, image.cols, image.rows, 1, static_cast<int>(image.step));
    api->SetSourceResolution(300);
    tesseract::ETEXT_DESC monitor;
    std::chrono::nanoseconds end = threadTime() + kReadingBudget;
    monitor.cancel = pastBudget;
    monitor.cancel_this = &end;
    monitor.set_deadline_msecs(kDeadlineMs);
    api->Recognize(&monitor);
    {
        std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
        if (it && !it->Empty(tesseract::RIL_WORD)) {
            do {
                if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || lines.empty()) lines.emplace_back();
                std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
                if (!text) continue;
                RecognizedWord word;
                word.text = text.get();
                word.confidence = it->Confidence(tesseract::RIL_WORD) / 100.0f;
                int left = 0, top = 0, right = 0, bottom = 0;
                it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom);
                word.box = cv::Rect(left, top, right - left, bottom - top);
                lines.back().words.push_back(std::move(word));
            } while (it->Next(tesseract::RIL_WORD));
        }
    }
    api->Clear();
    return lines;
}

} // namespace

std::vector<RecognizedLine> recognizeText(const cv::Mat& grey, const cv::Rect& region) {
    const cv::Rect area = region & cv::Rect(0, 0, grey.cols, grey.rows);
    if (grey.empty() || grey.type() != CV_8UC1 || area.width < 8 || area.height < 8) return {};
    auto lines = recognize(grey(area).clone(), tesseract::PSM_SPARSE_TEXT);
    for (auto& line : lines)
        for (auto& word : line.words) word.box += area.tl();
    return lines;
}

void shrinkBoxes(std::vector<RecognizedLine>& lines, double scale) {
    for (auto& line : lines)
        for (auto& word : line.words) {
            const cv::Rect& b = word.box;
            word.box = cv::Rect(int(b.x / scale), int(b.y / scale), int(b.width / scale), int(b.height / scale));
        }
}

std::vector<LineCut> cutLines(const cv::Mat& grey, const std::vector<cv::Rect>& boxes) {
    std::vector<LineCut> cuts;
    if (grey.empty() || grey.type() != CV_8UC1) return cuts;
    for (const auto& box : boxes) {
        const cv::Rect area = cv::Rect(box.x - 2, box.y - 3, box.width + 4, box.height + 6) & cv::Rect(0, 0, grey.cols, grey.rows);
        if (area.width < 4 || area.height < 4) continue;
        cuts.push_back({grey(area).clone(), box, area.tl()});
    }
    return cuts;
}

std::vector<RecognizedLine> recognizeLines(const cv::Mat& grey, const std::vector<cv::Rect>& boxes) {
    return recognizeCuts(cutLines(grey, boxes));
}

std::vector<RecognizedLine> recognizeCuts(const std::vector<LineCut>& cuts) {
    // Capitals about 30 pixels tall, a gap of half a line between lines. A
    // long line keeps only its start and its end (where a receipt prints the
    // price): reading costs by the width read.
    const int height = 40, gap = 20, margin = 16, head = 360, tail = 280;
    std::vector<cv::Mat> rows;
    std::vector<cv::Rect> sources;
    int width = 0;
    for (const LineCut& cut : cuts) {
        const cv::Rect& box = cut.box;
        const double scale = double(height) / cut.grey.rows;
        cv::Mat row;
        cv::resize(cut.grey, row, {}, scale, scale, scale < 1 ? cv::INTER_AREA : cv::INTER_CUBIC);
        // Each part's words are placed on the part of the line it shows, so
        // that a line's start and end read as two places, as they are.
        std::vector<cv::Range> parts;
        if (row.cols > head + tail + 40) parts = {{0, head}, {row.cols - tail, row.cols}};
        else parts = {{0, row.cols}};
        for (const cv::Range& part : parts) {
            width = std::max(width, part.size());
            rows.push_back(row.colRange(part));
            const int from = std::max(box.x, cut.origin.x + int(part.start / scale)),
                      to = std::min(box.br().x, cut.origin.x + int(std::ceil(part.end / scale)));
            sources.push_back(cv::Rect(from, box.y, std::max(1, to - from), box.height));
        }
    }
    if (rows.empty()) return {};
    cv::Mat stack(int(rows.size()) * (height + gap) + 2 * margin, width + 2 * margin, CV_8UC1, cv::Scalar(255));
    // Each line keeps its own paper: it is levelled to white so the stack reads as one page.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        cv::Mat row;
        cv::normalize(rows[i], row, 0, 255, cv::NORM_MINMAX);
        row.copyTo(stack(cv::Rect(margin, margin + int(i) * (height + gap), row.cols, row.rows)));
    }
    auto lines = recognize(stack, tesseract::PSM_SINGLE_BLOCK);
    for (auto& line : lines)
        for (auto& word : line.words) {
            const int slot = std::clamp((word.box.y + word.box.height / 2 - margin) / (height + gap), 0,
                                        int(sources.size()) - 1);
            word.box = sources[std::size_t(slot)];
        }
    return lines;
}

} // namespace kelvo::platform::labels
