#include "platform/text/Lemmatizer.h"

#include <algorithm>
#include <span>

namespace kelvo::platform::text {
namespace {

struct SuffixRule {
    std::string_view suffix;
    std::string_view replacement;
};

// WordNet's detachment rules, per part of speech, in its order.
constexpr SuffixRule nounRules[] = {{"s", ""},     {"ses", "s"},  {"xes", "x"},  {"zes", "z"},
                                    {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
constexpr SuffixRule verbRules[] = {{"s", ""},  {"ies", "y"}, {"es", "e"},  {"es", ""},
                                    {"ed", "e"}, {"ed", ""},   {"ing", "e"}, {"ing", ""}};
constexpr SuffixRule adjectiveRules[] = {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};

std::span<const SuffixRule> rulesFor(PartOfSpeech pos) {
    switch (pos) {
    case PartOfSpeech::noun: return nounRules;
    case PartOfSpeech::verb: return verbRules;
    case PartOfSpeech::adjective: return adjectiveRules;
    case PartOfSpeech::adverb: return {};
    }
    return {};
}

// A word WordNet could hold: the index keys are lowercase and never contain a space.
bool lookupable(std::string_view word) {
    return !word.empty() && word.size() < 128 &&
           std::none_of(word.begin(), word.end(), [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
}

} // namespace

const Lemmatizer& Lemmatizer::english() {
    static const Lemmatizer lemmatizer(WordNetFiles::english());
    return lemmatizer;
}

// Calls `found(pos, base)` for each base form in lemma order until it returns true.
template <class Found> void Lemmatizer::forEachBaseForm(std::string_view word, Found found) const {
    if (!available() || !lookupable(word)) return;
    for (PartOfSpeech pos : allPartsOfSpeech) {
        for (std::string_view base : files_.exceptions(pos, word))
            if (files_.index(pos, base) && found(pos, std::string(base))) return;
        // Nouns ending in "ss" ("glass", "address") are not plurals; very short words have no suffix to drop.
        bool detach = word.size() > 2 && !(pos == PartOfSpeech::noun && word.ends_with("ss"));
        for (const SuffixRule& r : detach ? rulesFor(pos) : std::span<const SuffixRule>{}) {
            if (!word.ends_with(r.suffix) || word.size() == r.suffix.size()) continue;
            std::string base(word.substr(0, word.size() - r.suffix.size()));
            base += r.replacement;
            if (files_.index(pos, base) && found(pos, std::move(base))) return;
        }
        if (files_.index(pos, word) && found(pos, std::string(word))) return;
    }
}

std::vector<std::pair<PartOfSpeech, std::string>> Lemmatizer::baseForms(std::string_view word) const {
    std::vector<std::pair<PartOfSpeech, std::string>> out;
    forEachBaseForm(word, [&](PartOfSpeech pos, std::string base) {
        bool seen = std::any_of(out.begin(), out.end(), [&](const auto& f) { return f.first == pos && f.second == base; });
        if (!seen) out.emplace_back(pos, std::move(base));
        return false;
    });
    return out;
}

std::optional<std::string> Lemmatizer::lemma(std::string_view word) const {
    std::optional<std::string> first;
    forEachBaseForm(word, [&](PartOfSpeech, std::string base) {
        first = std::move(base);
        return true;
    });
    return first;
}

} // namespace kelvo::platform::text
