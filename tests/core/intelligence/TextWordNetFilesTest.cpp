/*
 * Checks the reader for WordNet database files. The first test writes a tiny database into a
 * temporary directory and looks up index entries, synsets, irregular forms and sense counts; the
 * second leaves files out and expects empty answers. Index lines name a synset by its byte offset
 * in the data file, so the fixture has to work out those offsets from string sizes before it
 * writes anything.
 */
#include "platform/text/WordNetFiles.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kelvo::platform::text;
using kelvo::testing::FixtureHome;
using kelvo::testing::writeFile;

namespace {

// Pads with zeros to eight digits, the width the database uses. The fixed width lets the length of
// a line be measured before the offsets in it are known.
std::string offsetText(std::size_t offset) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08zu", offset);
    return buf;
}

// These lines start with spaces and shift the real entries away from offset 0, so lookups have to
// cope with text that is not an entry.
const std::string licence = "  1 This software and database is being provided\n  2 to you, the LICENSEE, by Princeton.\n";

} // namespace

// A small database laid out as wordnet-base lays it out: licence lines first,
// synsets at the byte offsets the index names, the last line without a newline.
TEST(TextWordNetFiles, ReadsIndexSynsetsExceptionsAndCounts) {
    FixtureHome fx;
    const std::string dir = fx.root() + "/wordnet";
    std::string data = licence;
    const std::size_t aardvark = data.size();
    // Builds the aardvark line with a placeholder of zeros for its own offset; next is the offset
    // its @ pointer leads to.
    auto firstLine = [](std::size_t next) {
        return offsetText(0) + " 05 n 02 aardvark 0 ant_bear(a) 0 001 @ " + offsetText(next) +
               " n 0000 | nocturnal burrowing mammal; \"an aardvark\"  \n";
    };
    const std::size_t zebra = aardvark + firstLine(0).size();  // offsets are always eight digits
    std::string first = firstLine(zebra);
    // Overwrites the eight placeholder digits with eight others, so the zebra offset computed
    // above stays correct.
    first.replace(0, 8, offsetText(aardvark));
    data += first;
    data += offsetText(zebra) + " 05 n 01 zebra 0 000 | striped equine  \n";
    writeFile(dir + "/data.noun", data);
    // The offsets come after a varying number of pointer symbols: mango has none, zebra has two (@
    // and ~). The reader must use the count in the line to find where they begin.
    writeFile(dir + "/index.noun", licence + "aardvark n 1 1 @ 1 0 " + offsetText(aardvark) + "  \nmango n 1 0 1 0 " +
                                       offsetText(zebra) + "  \nzebra n 2 2 @ ~ 2 1 " + offsetText(zebra) + " " +
                                       offsetText(aardvark));
    // These parts of speech get index and data files but no .exc file, and available() must still
    // be true.
    for (const char* pos : {"verb", "adj", "adv"}) {
        writeFile(dir + "/index." + pos, licence + "run x 1 0 1 0 00000000  \n");
        writeFile(dir + "/data." + pos, licence);
    }
    writeFile(dir + "/noun.exc", "geese goose\nmice mouse\n");
    writeFile(dir + "/cntlist.rev", "aardvark%1:05:00:: 1 3\nzebra%1:05:00:: 2 4\nzebra%2:38:00:: 1 9\n");

    WordNetFiles files(dir);
    ASSERT_TRUE(files.available());
    auto a = files.index(PartOfSpeech::noun, "aardvark");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->synsets, (std::vector<std::uint32_t>{std::uint32_t(aardvark)}));
    auto z = files.index(PartOfSpeech::noun, "zebra");
    ASSERT_TRUE(z);
    EXPECT_EQ(z->synsets, (std::vector<std::uint32_t>{std::uint32_t(zebra), std::uint32_t(aardvark)}));
    EXPECT_TRUE(files.index(PartOfSpeech::noun, "mango"));
    // Covers a prefix, a longer form, a word past the last entry, and raw text that does begin a
    // line without being a word.
    for (const char* absent : {"", "aardvar", "zebras", "a", "zzz", "aardvark n", "  1"})
        EXPECT_FALSE(files.index(PartOfSpeech::noun, absent)) << absent;

    auto s = files.synset(PartOfSpeech::noun, std::uint32_t(aardvark));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->words, (std::vector<std::string_view>{"aardvark", "ant_bear"}));
    ASSERT_EQ(s->pointers.size(), 1u);
    EXPECT_EQ(s->pointers[0].symbol, "@");
    EXPECT_EQ(s->pointers[0].pos, PartOfSpeech::noun);
    EXPECT_EQ(s->pointers[0].offset, zebra);
    EXPECT_EQ(s->gloss, "nocturnal burrowing mammal; \"an aardvark\"");
    EXPECT_FALSE(files.synset(PartOfSpeech::noun, std::uint32_t(aardvark + 1)));  // not a line start
    EXPECT_FALSE(files.synset(PartOfSpeech::noun, 0));                           // a licence line
    // Far past the end of this small file, so the offset has to be checked against its size.
    EXPECT_FALSE(files.synset(PartOfSpeech::noun, 1u << 30));

    EXPECT_EQ(files.exceptions(PartOfSpeech::noun, "mice"), (std::vector<std::string_view>{"mouse"}));
    EXPECT_TRUE(files.exceptions(PartOfSpeech::noun, "mouse").empty());
    EXPECT_TRUE(files.exceptions(PartOfSpeech::verb, "mice").empty());  // no verb.exc: none
    // The digit after % selects the part of speech, 1 for noun and 2 for verb. The noun line gives
    // sense 2 a count of 4; sense 1 has no line and is filled in as 0, hence {0, 4}.
    EXPECT_EQ(files.senseCounts(PartOfSpeech::noun, "zebra"), (std::vector<unsigned>{0, 4}));
    EXPECT_EQ(files.senseCounts(PartOfSpeech::verb, "zebra"), (std::vector<unsigned>{9}));
    EXPECT_TRUE(files.senseCounts(PartOfSpeech::noun, "zeb").empty());
}

TEST(TextWordNetFiles, MissingFilesLeaveItUnavailable) {
    FixtureHome fx;
    // An index for one part of speech, with no data file beside it, is not enough to count as
    // available.
    writeFile(fx.root() + "/partial/index.noun", licence + "cat n 1 0 1 0 00000000  \n");
    EXPECT_FALSE(WordNetFiles(fx.root() + "/partial").available());
    WordNetFiles none(fx.root() + "/missing");
    EXPECT_FALSE(none.available());
    EXPECT_FALSE(none.index(PartOfSpeech::noun, "cat"));
    EXPECT_FALSE(none.synset(PartOfSpeech::noun, 0));
    EXPECT_TRUE(none.exceptions(PartOfSpeech::noun, "mice").empty());
}
