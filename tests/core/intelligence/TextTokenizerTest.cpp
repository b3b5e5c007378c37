/*
 * Checks how text is cut into words, both as strings and as ranges of positions.
 */
#include "platform/text/Tokenizer.h"

#include <gtest/gtest.h>

using namespace kelvo::platform::text;

TEST(TextTokenizer, WordsOfLettersAndDigits) {
    struct Case { std::string text; std::vector<std::string> words; };
    // A mark between word characters stays inside, as in don't and 3,5, while an invalid byte
    // separates words.
    const Case cases[] = {
        {"tax return 2023 final", {"tax", "return", "2023", "final"}},
        {"  scan of w2  ", {"scan", "of", "w2"}},
        {"don't (copy) #1", {"don't", "copy", "1"}},
        {"r\xc3\xa9sum\xc3\xa9 2019", {"r\xc3\xa9sum\xc3\xa9", "2019"}},
        {"3,5 kg", {"3,5", "kg"}},
        {"a\xff" "b", {"a", "b"}},
        {"!!", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (std::string_view w : words(c.text)) got.emplace_back(w);
        EXPECT_EQ(got, c.words) << c.text;
    }
    // The end is exclusive: "cd" fills positions 3 and 4, giving {3, 5}.
    EXPECT_EQ(wordRanges("ab cd"), (std::vector<WordRange>{{0, 2}, {3, 5}}));
}
