#pragma once
// English lemmas by WordNet's morphology: an irregular form from the exception
// lists, else a regular suffix rule whose result the index knows, else the word
// itself when the index knows it ("invoices" -> "invoice", "taxed" -> "tax",
// "geese" -> "goose"). A plural gives its singular even where WordNet also lists
// the plural ("receipts" -> "receipt"). Works on one lowercase word without
// context; parts of speech are tried noun, verb, adjective, adverb, which suits
// the nouns that file names hold ("banking" stays "banking").
//
// Read-only: any thread, many at once.
#include "platform/text/WordNetFiles.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo::platform::text {

class Lemmatizer {
public:
    // `files` must outlive the lemmatizer.
    explicit Lemmatizer(const WordNetFiles& files) : files_(files) {}

    // Over the default WordNet folder, opened on first use (thread-safe).
    static const Lemmatizer& english();

    bool available() const { return files_.available(); }

    // The lemma of a lowercase word; nothing for a word WordNet does not know.
    std::optional<std::string> lemma(std::string_view word) const;

    // Every base form of the word by part of speech, in the order `lemma`
    // tries them; the first is the lemma.
    std::vector<std::pair<PartOfSpeech, std::string>> baseForms(std::string_view word) const;

    const WordNetFiles& files() const { return files_; }

private:
    template <class Found> void forEachBaseForm(std::string_view word, Found found) const;
    const WordNetFiles& files_;
};

} // namespace kelvo::platform::text
