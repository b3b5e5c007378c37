#include "platform/text/Unicode.h"

#include <gtest/gtest.h>

using namespace kelvo::platform::text;

TEST(TextUnicode, CharactersWithTheirCase) {
    struct Case { std::string text; std::string cases; };  // U upper, l lower, - neither
    const Case cases[] = {
        {"MyTax", "UlUll"},
        {"a1 B", "l--U"},
        {"\xc3\x89t\xc3\xa9", "Ull"},        // Été
        {"e\xcc\x81X", "lU"},                // e + combining acute is one character
        {"\xce\xa3\xcf\x83", "Ul"},          // Σσ
        {"\xe6\x97\xa5\xe6\x9c\xac", "--"},  // 日本: no case
        {"a\xff" "B", "l-U"},               // a stray byte is a character of its own
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string got;
        for (const Character& ch : characters(c.text)) got += ch.uppercase ? 'U' : ch.lowercase ? 'l' : '-';
        EXPECT_EQ(got, c.cases) << c.text;
        EXPECT_EQ(characterCount(c.text), c.cases.size()) << c.text;
    }
}

TEST(TextUnicode, LowercasedAndDigits) {
    EXPECT_EQ(lowercased("Tax RETURN"), "tax return");
    EXPECT_EQ(lowercased("\xc3\x89T\xc3\x89"), "\xc3\xa9t\xc3\xa9");          // ÉTÉ
    EXPECT_EQ(lowercased("\xc4\xb0"), "i\xcc\x87");                            // İ grows
    EXPECT_EQ(lowercased("AB\xff" "C"), "ab\xff" "c");                         // stray byte kept
    EXPECT_EQ(lowercased(""), "");
    EXPECT_TRUE(containsDecimalDigit("w2"));
    EXPECT_TRUE(containsDecimalDigit("\xd9\xa3"));     // Arabic-Indic three
    EXPECT_FALSE(containsDecimalDigit("\xc2\xbd"));    // ½ is a number, not a decimal digit
    EXPECT_FALSE(containsDecimalDigit("invoice"));
}
