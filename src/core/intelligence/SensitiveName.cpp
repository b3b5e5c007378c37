// The sensitive-name test: word set, then lemma, then word vectors, over the
// first tokens of the normalised name.
#include "core/intelligence/FileName.h"
#include "core/intelligence/Rater.h"
#include "core/intelligence/WordSets.h"
#include "platform/text/Tokenizer.h"
#include "platform/text/Unicode.h"

#include <algorithm>

namespace kelvo::Rater {
namespace text = platform::text;

std::string normalisedName(std::string_view name) {
    std::string spaced(deletingPathExtension(name));
    for (char from : {'_', '-', '.'}) std::replace(spaced.begin(), spaced.end(), from, ' ');
    // A space before an uppercase character that follows a lowercase one:
    // "MyTaxReturn" -> "My Tax Return", while "IRSForm" stays as it is.
    std::string split;
    split.reserve(spaced.size() + 8);
    bool lastLower = false;
    for (const text::Character& c : text::characters(spaced)) {
        if (c.uppercase && lastLower) split += ' ';
        split += c.bytes;
        lastLower = c.lowercase;
    }
    return text::lowercased(split);
}

namespace {

bool isSensitiveWord(std::string_view w) { return sensitiveWords().contains(w); }

// The lemma test asks for the lemma of the word at the token's first
// occurrence in the name, which for a repeated or embedded token ("tax" in
// "syntax tax") is the word that holds that occurrence.
bool lemmaIsSensitive(const std::string& name, const std::vector<text::WordRange>& words, std::string_view token,
                      const TextServices& services) {
    std::size_t at = name.find(token);
    if (at == std::string::npos) at = 0;
    auto word = std::find_if(words.begin(), words.end(),
                             [&](const text::WordRange& r) { return r.begin <= at && at < r.end; });
    if (word == words.end()) return false;
    auto lemma = services.lemma(std::string_view(name).substr(word->begin, word->end - word->begin));
    return lemma && isSensitiveWord(text::lowercased(*lemma));
}

// Cached per token for the life of the process.
bool nearAnchor(std::string_view token, const TextServices& services) {
    std::string key(token);
    if (auto cached = cachedVerdict(key)) return *cached;
    bool verdict = services.nearAnchor(token);
    store(key, verdict);
    return verdict;
}

} // namespace

bool isSensitiveName(std::string_view name) { return isSensitiveName(name, TextServices::standard()); }

bool isSensitiveName(std::string_view name, const TextServices& services) {
    std::string normalised = normalisedName(name);
    std::vector<text::WordRange> words = text::wordRanges(normalised);
    std::size_t examined = std::min(words.size(), maxNameTokens);
    for (std::size_t i = 0; i < examined; ++i) {
        std::string_view token = std::string_view(normalised).substr(words[i].begin, words[i].end - words[i].begin);
        if (isSensitiveWord(token)) return true;
        if (lemmaIsSensitive(normalised, words, token, services)) return true;
        if (services.hasEmbedding() && text::characterCount(token) >= minEmbeddingTokenLength &&
            !text::containsDecimalDigit(token) && nearAnchor(token, services))
            return true;
    }
    return false;
}

} // namespace kelvo::Rater
