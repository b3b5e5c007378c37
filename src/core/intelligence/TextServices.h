#pragma once
// The language services behind the sensitive-name test: a lemmatizer and English
// word vectors, either of which may be absent (then its test never passes).
// The standard services read the system's WordNet folder on first use; tests
// build their own to run without data.
//
// Read-only after construction: any thread, many at once.
#include "platform/text/Lemmatizer.h"
#include "platform/text/WordVectors.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo::Rater {

class TextServices {
public:
    // Either pointer may be null; both must outlive the services.
    TextServices(const platform::text::Lemmatizer* lemmatizer, const platform::text::WordVectors* vectors);
    TextServices(const TextServices&) = delete;
    TextServices& operator=(const TextServices&) = delete;

    // Over the default WordNet folder; created on first use (thread-safe).
    static const TextServices& standard();

    // The lemma of a lowercase word, if the lemmatizer knows one.
    std::optional<std::string> lemma(std::string_view word) const;

    // True when word vectors are there at all.
    bool hasEmbedding() const { return embedding_ != nullptr; }
    // True when the token's cosine distance to one of the anchor words is
    // strictly below the threshold; false without word vectors. Costly (one
    // vector build): callers cache the verdict.
    bool nearAnchor(std::string_view token) const;

private:
    const platform::text::Lemmatizer* lemmatizer_;
    const platform::text::WordVectors* embedding_;
    std::array<std::optional<platform::text::WordVector>, 9> anchors_;
};

} // namespace kelvo::Rater
