#include "core/intelligence/Rater.h"

#include <gtest/gtest.h>

using namespace kelvo;
namespace text = kelvo::platform::text;

TEST(SensitiveName, NormalisesTheName) {
    struct Case { std::string name, normalised; };
    const Case cases[] = {
        {"Tax_Return-2023.final.pdf", "tax return 2023 final"},
        {"MyTaxReturn.pdf", "my tax return"},
        {"IRSForm.pdf", "irsform"},
        {"scanOfW2", "scan of w2"},
        {".profile", " profile"},
        {"archive.tar.gz", "archive tar"},
        {"\xc3\x89t\xc3\xa9Paie.odt", "\xc3\xa9t\xc3\xa9 paie"},            // ÉtéPaie: Unicode case
        {"caf\x65\xcc\x81Menu", "caf\x65\xcc\x81 menu"},                  // e + combining acute is lowercase
        {"noext", "noext"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Rater::normalisedName(c.name), c.normalised) << c.name;
}

TEST(SensitiveName, WordSetAndLemmaTests) {
    struct Case { std::string name; bool sensitive; };
    const Case cases[] = {
        {"Tax_Return-2023.final.pdf", true},
        {"MyInvoice.pdf", true},
        {"W2-2022.pdf", true},
        {"1040.pdf", true},
        {"Leases 2019.pdf", true},           // lemma "lease"
        {"statements_q3.pdf", true},         // lemma "statement"
        {"taxed-income.ods", true},          // lemma "tax" (verb)
        {"IRSForm.pdf", false},              // one token "irsform"
        {"syntax.txt", false},               // "tax" inside a word is no token
        {"holiday.jpg", false},
        {"IMG_2041.JPG", false},
        {"", false},
        {"a b c d e f g tax.pdf", true},     // eighth token
        {"a b c d e f g h tax.pdf", false},  // ninth token is never examined
        {"tax", true},
        {"x.tax", false},                    // only the name before the extension counts
    };
    for (const Case& c : cases) EXPECT_EQ(Rater::isSensitiveName(c.name), c.sensitive) << c.name;
}

TEST(SensitiveName, WordVectorTestForLongTokensWithoutDigits) {
    struct Case { std::string name; bool sensitive; };
    const Case cases[] = {
        {"Payroll_March.xlsx", true},
        {"invoicing-notes.txt", true},
        {"MortgageOffers.pdf", true},
        {"contractual terms.docx", true},
        {"beach-family.jpg", false},
        {"project backup.zip", false},
        {"insurer.txt", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Rater::isSensitiveName(c.name), c.sensitive) << c.name;
    EXPECT_EQ(Rater::cachedVerdict("payroll"), true);
    EXPECT_EQ(Rater::cachedVerdict("beach"), false);
}

TEST(SensitiveName, WithoutWordVectorsOnlyWordSetAndLemmaPass) {
    text::WordNetFiles missing("/nonexistent/wordnet");
    text::Lemmatizer noLemmas(missing);
    text::WordVectors noVectors(noLemmas);
    const Rater::TextServices lemmasOnly(&text::Lemmatizer::english(), &noVectors);
    const Rater::TextServices nothing(&noLemmas, &noVectors);
    ASSERT_FALSE(lemmasOnly.hasEmbedding());
    struct Case { std::string name; bool withLemmas, withNothing; };
    const Case cases[] = {
        {"tax.pdf", true, true},
        {"Invoices-2020.pdf", true, true},
        {"Leases.pdf", true, false},
        {"Payroll_March.xlsx", false, false},
        {"paycheck.pdf", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rater::isSensitiveName(c.name, lemmasOnly), c.withLemmas) << c.name;
        EXPECT_EQ(Rater::isSensitiveName(c.name, nothing), c.withNothing) << c.name;
    }
    FileEntry paycheck;
    paycheck.path = "/h/paycheck.pdf";
    auto rated = Rater::rate({Finding(FindingKind::largeFiles, {paycheck})}, lemmasOnly);
    EXPECT_EQ(rated[0].items[0].rating, std::nullopt);
}

TEST(SensitiveName, CachedVerdictsDecideWithoutTheVectors) {
    // Tokens of their own, so no other test's verdicts are disturbed.
    Rater::store("qwertyuiop", true);
    Rater::store("payrolls", false);  // the vectors would say true
    EXPECT_TRUE(Rater::isSensitiveName("Qwertyuiop.bin"));
    EXPECT_FALSE(Rater::isSensitiveName("payrolls.pdf"));
    Rater::store("payrolls", true);
    EXPECT_TRUE(Rater::isSensitiveName("payrolls.pdf"));
    EXPECT_EQ(Rater::cachedVerdict("never-stored"), std::nullopt);
    // Short tokens and tokens with a digit never reach the word-vector test,
    // so not even a cached verdict makes them pass.
    Rater::store("qwer", true);
    Rater::store("qwer7y", true);
    Rater::store("\xc3\xa9t\xc3\xa9s", true);  // étés: four characters in six bytes
    EXPECT_FALSE(Rater::isSensitiveName("qwer.bin"));
    EXPECT_FALSE(Rater::isSensitiveName("qwer7y.bin"));
    EXPECT_FALSE(Rater::isSensitiveName("\xc3\x89t\xc3\xa9s.bin"));
}
