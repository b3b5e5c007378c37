/*
 * Checks that Lemmatizer reduces English words to their dictionary form and gives nothing for
 * words it does not know. The first two tests need the WordNet data installed; the last one uses a
 * directory that does not exist.
 */
#include "platform/text/Lemmatizer.h"

#include <gtest/gtest.h>

using namespace kelvo::platform::text;

TEST(TextLemmatizer, EnglishLemmas) {
    const Lemmatizer& l = Lemmatizer::english();
    ASSERT_TRUE(l.available()) << "WordNet data missing: install wordnet-base";
    struct Case { std::string word; std::optional<std::string> lemma; };
    // Stripping endings is not enough: geese is irregular, glass must keep its final s, and
    // banking stays whole because it is a word itself.
    const Case cases[] = {
        {"invoices", "invoice"},   {"receipts", "receipt"},   {"taxes", "tax"},        {"taxed", "tax"},
        {"leases", "lease"},       {"statements", "statement"}, {"wills", "will"},      {"geese", "goose"},
        {"studies", "study"},      {"contracted", "contract"}, {"happier", "happy"},  {"glass", "glass"},       {"glasses", "glass"},     {"banking", "banking"},
        {"passport", "passport"},  {"xqzvbn", std::nullopt},  {"", std::nullopt},      {"tax return", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(l.lemma(c.word), c.lemma) << c.word;
}

TEST(TextLemmatizer, BaseFormsAcrossPartsOfSpeech) {
    auto forms = Lemmatizer::english().baseForms("taxes");
    ASSERT_FALSE(forms.empty());
    // The noun reading must come first; the verb reading may stand anywhere in the list.
    EXPECT_EQ(forms.front(), std::make_pair(PartOfSpeech::noun, std::string("tax")));
    EXPECT_NE(std::find(forms.begin(), forms.end(), std::make_pair(PartOfSpeech::verb, std::string("tax"))), forms.end());
}

TEST(TextLemmatizer, AbsentDataKnowsNoWord) {
    WordNetFiles missing("/nonexistent/wordnet");
    Lemmatizer l(missing);
    EXPECT_FALSE(l.available());
    EXPECT_EQ(l.lemma("invoices"), std::nullopt);
    EXPECT_TRUE(l.baseForms("invoices").empty());
}
