// Rates 100,000 items with varied names, the way a Smart Scan hands its
// findings over, and prints items per second: first with an empty token cache
// (the language data opened on first use included), then again with the cache
// warm. The time to open the language data is printed on its own as well.
//
// Names mix everyday and paperwork words, camel case, separators, numbers,
// made-up tokens and about 2,000 further English words taken from WordNet's
// noun index, so the cold pass builds a few thousand word vectors.
//
// Usage: rate [items]   (default 100000)
#include "core/intelligence/Rater.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace kelvo;
using Steady = std::chrono::steady_clock;

namespace {

// Listing a word twice would raise its share, since name() picks evenly by index from each list.
// Upper-case entries keep their case in the names.
const std::vector<std::string> everyday{
    "holiday", "beach", "family", "screenshot", "project", "music", "backup", "download", "wallpaper", "recipe",
    "report", "photo", "image", "video", "movie", "notes", "draft", "final", "archive", "setup", "summer",
    "birthday", "wedding", "vacation", "travel", "party", "school", "homework", "lecture", "slides", "meeting",
    "minutes", "schedule", "calendar", "songs", "album", "camera", "export", "untitled", "sample", "template",
    "design", "logo", "avatar", "portrait", "scan", "paper", "thesis", "chapter", "novel", "story", "budget",
    "copy", "new", "old", "my", "the", "of", "IMG", "DSC", "Screen", "Shot", "Recording", "Document"};
const std::vector<std::string> paperwork{
    "invoice", "Invoices", "tax", "TaxReturn", "contract", "agreement", "passport", "insurance", "mortgage",
    "lease", "payslip", "statement", "resume", "certificate", "license", "visa", "medical", "w2", "1040",
    "receipt", "bank", "salary", "payroll", "paycheck", "insurer", "taxation", "medication", "invoicing"};
const std::vector<std::string> extensions{"pdf", "jpg", "png", "HEIC", "docx", "xlsx", "zip", "dmg", "mov", "txt", "iso"};
// The empty entry gives the camel-case names: name() raises the first letter of each part when
// nothing stands between them.
const std::vector<std::string> separators{"_", "-", " ", ".", ""};

// Thins the noun index evenly instead of taking its start, so the words spread over the whole
// alphabet.
std::vector<std::string> wordNetNouns(std::size_t every) {
    std::vector<std::string> out;
    std::ifstream in("/usr/share/wordnet/index.noun");
    std::string line;
    for (std::size_t n = 0; std::getline(in, line);) {
        // The licence text at the head of a WordNet index is indented; entries start in the first
        // column with the word itself.
        if (line.empty() || line[0] == ' ') continue;
        std::string w = line.substr(0, line.find(' '));
        // Passes over entries with digits, hyphens, apostrophes or the underscores that join
        // multi-word nouns.
        if (w.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) continue;
        // The counter moves only for words that passed the tests above. With 40 it keeps words 0,
        // 40, 80 and so on.
        if (n++ % every == 0) out.push_back(w);
    }
    return out;
}

std::string madeUp(std::mt19937& rng) {
    std::uniform_int_distribution<int> len(5, 9), letter('a', 'z');
    std::string w(static_cast<std::size_t>(len(rng)), 'a');
    for (char& c : w) c = static_cast<char>(letter(rng));
    return w;
}

// All draws come from the one generator in a fixed order, so an added or moved draw changes every
// name after it.
std::string name(std::mt19937& rng, const std::vector<std::string>& nouns) {
    auto pick = [&](const std::vector<std::string>& v) { return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)]; };
    std::uniform_int_distribution<int> percent(0, 99), parts(1, 4);
    std::string sep = pick(separators), out;
    // The number of parts is drawn once, in the loop's initialiser; in the condition it would be
    // drawn again on each turn.
    for (int i = 0, n = parts(rng); i < n; ++i) {
        int p = percent(rng);
        // Of 100 values, 0-44 give an everyday word, 45-54 paperwork, 55-74 a noun, 75-84 a
        // made-up token and 85-99 a number. Only the chosen branch draws further.
        std::string w = p < 45 ? pick(everyday) : p < 55 ? pick(paperwork) : p < 75 ? pick(nouns)
                      : p < 85 ? madeUp(rng) : std::to_string(std::uniform_int_distribution<int>(1, 9999)(rng));
        // "tax" and "report" become "TaxReport"; a number stays as it is. The cast is needed
        // because toupper is undefined for negative char values.
        if (sep.empty() && !w.empty()) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
        if (!out.empty()) out += sep;
        out += w;
    }
    return out + "." + pick(extensions);
}

// Deals the items out in turn, so the kinds differ by one item at most: 100,000 items give 12,500
// to each of the eight.
std::vector<Finding> findings(std::size_t items) {
    const std::vector<FindingKind> kinds{FindingKind::largeFiles, FindingKind::oldFiles, FindingKind::oldDownloads,
                                         FindingKind::duplicates, FindingKind::screenshots, FindingKind::receipts,
                                         FindingKind::trash, FindingKind::caches};
    std::mt19937 rng(20241218);
    const std::vector<std::string> nouns = wordNetNouns(40);
    std::vector<std::vector<FileEntry>> byKind(kinds.size());
    for (std::size_t i = 0; i < items; ++i) {
        FileEntry e;
        std::size_t k = i % kinds.size();
        // Caches is kind 7, so the cache folder goes to items 15, 39, 63 and so on, a third of
        // that kind; the rest get the documents folder.
        e.path = (kinds[k] == FindingKind::caches && i % 3 == 0 ? "/home/user/Library/Caches/Google/" : "/home/user/Documents/") +
                 name(rng, nouns);
        // Widened before multiplying, so that large counts don't overflow an int. Item 0 has size
        // 0, item 99,999 has 409,595,904.
        e.size = static_cast<std::int64_t>(i) * 4096;
        byKind[k].push_back(std::move(e));
    }
    std::vector<Finding> out;
    for (std::size_t k = 0; k < kinds.size(); ++k) out.emplace_back(kinds[k], std::move(byKind[k]));
    return out;
}

double secondsOf(Steady::duration d) { return std::chrono::duration<double>(d).count(); }

// The items argument must match the entries in the input, as the printed speed is worked out from
// it and not from a count.
void pass(const char* what, const std::vector<Finding>& input, std::size_t items) {
    auto start = Steady::now();
    std::vector<Finding> rated = Rater::rate(input);
    // The clock stops before the kept items are counted, so the count costs the measured time
    // nothing.
    double s = secondsOf(Steady::now() - start);
    std::size_t keep = 0;
    for (const Finding& f : rated)
        for (const FileEntry& e : f.items) keep += e.rating == Rating::keep;
    std::printf("%-5s cache: %8.3f s  %10.0f items/s  (%zu kept)\n", what, s, static_cast<double>(items) / s, keep);
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t items = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const std::vector<Finding> input = findings(items);

    // A private copy of the services, so the cold pass still opens the shared ones.
    auto start = Steady::now();
    // Each object is built from those before it, and the services get pointers to two of them, so
    // the order of these declarations matters.
    platform::text::WordNetFiles files(platform::text::WordNetFiles::defaultFolder);
    platform::text::Lemmatizer lemmatizer(files);
    platform::text::WordVectors vectors(lemmatizer);
    Rater::TextServices services(&lemmatizer, &vectors);
    std::printf("load:       %8.3f ms  (word vectors %s)\n", secondsOf(Steady::now() - start) * 1000,
                services.hasEmbedding() ? "present" : "absent");

    // Only the order makes this pass cold: pass() clears nothing, so the second call finds what
    // the first one left.
    pass("cold", input, items);
    pass("warm", input, items);
    return 0;
}
