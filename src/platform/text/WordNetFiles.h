#pragma once
// A reader of the WordNet 3.0 database files (index.*, data.*, *.exc) of one
// folder, as Debian's wordnet-base installs them. The files are mapped, not
// parsed up front: the sorted index and exception files are searched in place
// and a synset is read at its byte offset, so opening costs a few system calls.
//
// Read-only after construction: any thread, many at once. Views returned point
// into the mapped files and live as long as this object.
#include "platform/text/MappedFile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::platform::text {

enum class PartOfSpeech { noun, verb, adjective, adverb };
inline constexpr std::array<PartOfSpeech, 4> allPartsOfSpeech{PartOfSpeech::noun, PartOfSpeech::verb,
                                                              PartOfSpeech::adjective, PartOfSpeech::adverb};

// One line of an index file: a lemma and its senses, most frequent first.
struct IndexEntry {
    std::string_view lemma;
    std::vector<std::uint32_t> synsets;  // byte offsets into the data file of the same part of speech
};

// A link from one synset to another ("@" hypernym, "+" derivation, ...).
struct SynsetPointer {
    std::string_view symbol;
    PartOfSpeech pos;
    std::uint32_t offset;
};

struct Synset {
    PartOfSpeech pos;
    std::uint32_t offset = 0;
    std::vector<std::string_view> words;  // as stored: "_" for spaces, case kept, markers like "(a)" dropped
    std::vector<SynsetPointer> pointers;
    std::string_view gloss;               // definition, then examples in quotes
};

class WordNetFiles {
public:
    // Maps the files of `folder`; missing files leave the reader unavailable.
    explicit WordNetFiles(const std::string& folder);
    WordNetFiles(const WordNetFiles&) = delete;
    WordNetFiles& operator=(const WordNetFiles&) = delete;

    static constexpr const char* defaultFolder = "/usr/share/wordnet";
    // The files of the default folder, mapped on first use (thread-safe).
    static const WordNetFiles& english();

    // True when every index and data file could be mapped.
    bool available() const { return available_; }

    // The index line of a lemma (lowercase, "_" for spaces), if any.
    std::optional<IndexEntry> index(PartOfSpeech pos, std::string_view lemma) const;
    // The synset at a byte offset of a data file; nothing when the offset is not a synset.
    std::optional<Synset> synset(PartOfSpeech pos, std::uint32_t offset) const;
    // How often each sense of a lemma was seen in the tagged corpus behind
    // WordNet (cntlist.rev): counts by sense number (1 = first in the index
    // line), 0 for senses never seen; empty without that file.
    std::vector<unsigned> senseCounts(PartOfSpeech pos, std::string_view lemma) const;
    // The base forms an exception file lists for an irregular form ("geese" -> "goose").
    std::vector<std::string_view> exceptions(PartOfSpeech pos, std::string_view word) const;

private:
    std::array<MappedFile, 4> index_;
    std::array<MappedFile, 4> data_;
    std::array<MappedFile, 4> exceptions_;
    std::array<std::size_t, 4> indexStart_{};  // past the licence lines
    MappedFile senseCounts_;
    bool available_ = false;
};

} // namespace kelvo::platform::text
