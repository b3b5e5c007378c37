#include "platform/text/Tokenizer.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <unicode/ubrk.h>
#include <unicode/utext.h>

namespace kelvo::platform::text {
namespace {

struct BreakIteratorCloser {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// Opening an iterator loads its rules; one per thread is reused for every text.
UBreakIterator* wordIterator() {
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorCloser> it = [] {
        UErrorCode err = U_ZERO_ERROR;
        UBreakIterator* raw = ubrk_open(UBRK_WORD, "en", nullptr, 0, &err);
        return std::unique_ptr<UBreakIterator, BreakIteratorCloser>(U_SUCCESS(err) ? raw : nullptr);
    }();
    return it.get();
}

} // namespace

std::vector<WordRange> wordRanges(std::string_view utf8) {
    std::vector<WordRange> out;
    UBreakIterator* it = wordIterator();
    if (utf8.empty() || !it || utf8.size() > INT32_MAX) return out;
    UErrorCode err = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, utf8.data(), static_cast<std::int64_t>(utf8.size()), &err);
    if (U_FAILURE(err)) return out;
    ubrk_setUText(it, ut, &err);
    if (U_SUCCESS(err)) {
        std::int32_t start = ubrk_first(it);
        for (std::int32_t end = ubrk_next(it); end != UBRK_DONE; start = end, end = ubrk_next(it)) {
            // Status "none" marks spaces, punctuation and symbols; every other
            // status (letters, numbers, kana, ideographs) is a word.
            if (ubrk_getRuleStatus(it) >= UBRK_WORD_NONE_LIMIT)
                out.push_back({static_cast<std::size_t>(start), static_cast<std::size_t>(end)});
        }
    }
    // The iterator keeps a pointer to the text: detach it before the text goes.
    UErrorCode ignored = U_ZERO_ERROR;
    ubrk_setText(it, nullptr, 0, &ignored);
    utext_close(ut);
    return out;
}

std::vector<std::string_view> words(std::string_view utf8) {
    std::vector<std::string_view> out;
    for (const WordRange& r : wordRanges(utf8)) out.push_back(utf8.substr(r.begin, r.end - r.begin));
    return out;
}

} // namespace kelvo::platform::text
