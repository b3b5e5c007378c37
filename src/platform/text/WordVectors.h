#pragma once
// English word vectors derived from WordNet, with cosine distance. No
// pretrained vectors ship with Debian, so each word's vector is built from the
// lexical database itself, on demand, as a bag of hashed features:
//
//   For every base form of the word (by the lemmatizer) and every sense of that
//   form, weighted 1 / rank + sqrt(times the sense was seen in WordNet's tagged
//   corpus):
//   - the sense's synset, and each of its words with the parts of compounds
//     ("payroll_check" gives "payroll" and "check");
//   - its hypernym ancestors and their words, weighted 0.5^distance, leaving
//     out the most general ones (depth below 5: "entity", "abstraction", ...);
//   - synsets linked by derivation, pertainym, attribute and topic domain, and
//     their words, so "contractual" meets "contract" and "taxation" meets "tax";
//   - the content words of the definition, lemmatized, so "insurer" ("sells
//     insurance") meets "insurance".
//   The sum is normalised to length 1 together with one component shared by
//   every word (see WordVectors.cpp), which sets where the distance scale lies.
//
// Words that share senses, synonyms, ancestors or definitions come close;
// unrelated words share almost nothing. The tests keep a calibration table.
// Absent data (no WordNet folder) gives no vectors, and then no word is near any other.
//
// Read-only: any thread, many at once. Building one vector reads a few dozen
// synsets (tens of microseconds), so callers cache verdicts.
#include "platform/text/Lemmatizer.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo::platform::text {

// A sparse vector of length 1: (feature, weight), sorted by feature.
using WordVector = std::vector<std::pair<std::uint64_t, float>>;

class WordVectors {
public:
    // `lemmatizer` (and its files) must outlive the vectors.
    explicit WordVectors(const Lemmatizer& lemmatizer) : lemmatizer_(lemmatizer) {}

    // Over the default WordNet folder, opened on first use (thread-safe).
    static const WordVectors& english();

    bool available() const { return lemmatizer_.available(); }

    // The vector of a lowercase word; nothing when WordNet does not know it.
    std::optional<WordVector> vector(std::string_view word) const;

    // 1 - cosine similarity: 0 for the same direction, 1 for nothing shared.
    static double cosineDistance(const WordVector& a, const WordVector& b);
    // The distance of two words; 2 (beyond any real distance) when either has no vector.
    double distance(std::string_view a, std::string_view b) const;

private:
    const Lemmatizer& lemmatizer_;
};

} // namespace kelvo::platform::text
