/*
 * Checks the word distances behind the sensitive-name test. The first test ties the anchor words
 * and the threshold in Rater to sample words on both sides, so changing the anchors, the threshold
 * or the vectors can break it. The others check general properties of the distance and the answers
 * when there is no WordNet data.
 */
#include "core/intelligence/WordSets.h"
#include "platform/text/WordVectors.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::platform::text;

namespace {

// The smallest distance from a word to the anchors of the sensitive-name test.
double nearestAnchor(const WordVectors& v, const std::string& word, std::string* which = nullptr) {
    // 2.0 is also what distance returns for an unknown word. With the strict comparison below,
    // such a word leaves best at 2.0 and which untouched.
    double best = 2.0;
    for (std::string_view a : Rater::anchorWords) {
        double d = v.distance(word, a);
        if (d < best) {
            best = d;
            if (which) *which = a;
        }
    }
    return best;
}

} // namespace

// The calibration table: words near the anchors fall below the threshold for
// some anchor, everyday words stay above it for all of them.
TEST(TextWordVectors, CalibrationAgainstTheAnchors) {
    const WordVectors& v = WordVectors::english();
    ASSERT_TRUE(v.available()) << "WordNet data missing: install wordnet-base";
    for (const char* w : {"invoicing", "payroll", "paycheck", "mortgages", "insurer", "passports", "contractual",
                          "taxation", "medication", "invoiced", "billing", "contractor"}) {
        std::string anchor;
        EXPECT_LT(nearestAnchor(v, w, &anchor), Rater::anchorDistanceThreshold) << w;
    }
    for (const char* w : {"holiday", "beach", "family", "screenshot", "project", "music", "backup", "download",
                          "wallpaper", "recipe", "report", "document", "photo", "birthday", "presentation",
                          "company", "money", "minutes", "template", "untitled"}) {
        std::string anchor;
        double d = nearestAnchor(v, w, &anchor);
        // The smallest distance is tested, so passing here means that no anchor is too close. The
        // anchor's name is fetched for the failure message.
        EXPECT_GE(d, Rater::anchorDistanceThreshold) << w << " is near " << anchor;
    }
}

TEST(TextWordVectors, DistanceProperties) {
    const WordVectors& v = WordVectors::english();
    ASSERT_TRUE(v.available());
    EXPECT_NEAR(v.distance("contract", "contract"), 0.0, 1e-6);
    EXPECT_NEAR(v.distance("contract", "contracts"), 0.0, 1e-6);  // same base form
    EXPECT_NEAR(v.distance("insurer", "insurance"), v.distance("insurance", "insurer"), 1e-9);
    EXPECT_LT(v.distance("insurer", "insurance"), v.distance("insurer", "beach"));
    EXPECT_EQ(v.distance("xqzvbnm", "tax"), 2.0);
    EXPECT_EQ(v.distance("tax", ""), 2.0);
    auto vec = v.vector("mortgage");
    ASSERT_TRUE(vec);
    double norm = 0;
    // Vectors have unit length, so the squared weights add up to 1, within float rounding.
    for (auto [k, w] : *vec) norm += double(w) * w;
    EXPECT_NEAR(norm, 1.0, 1e-5);
    EXPECT_TRUE(std::is_sorted(vec->begin(), vec->end()));
}

TEST(TextWordVectors, AbsentDataGivesNoVectors) {
    WordNetFiles missing("/nonexistent/wordnet");
    Lemmatizer lemmas(missing);
    WordVectors v(lemmas);
    EXPECT_FALSE(v.available());
    EXPECT_EQ(v.vector("invoice"), std::nullopt);
    // Without data even a word compared with itself gets 2.0, not 0.
    EXPECT_EQ(v.distance("invoice", "invoice"), 2.0);
}
