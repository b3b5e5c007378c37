// The History card's texts: the summary line (date, count with the word kept
// plural, freed bytes with a negative total as zero), the overflow line past
// 200 rows, and when a record counts as fully restored.
#include "app/lists/HistoryText.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace kelvo;

namespace {

CleanRecord record(const std::vector<std::pair<std::int64_t, bool>>& items) {
    CleanRecord r;
    r.title = "Smart Scan clean-up";
    r.date = Date(std::chrono::seconds(1797606240));  // 2026-12-18 15:04:00 UTC
    for (auto [size, restored] : items) r.items.push_back({"/h/x", "", size, restored});
    return r;
}

class HistoryTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    const QLocale us{QLocale::English, QLocale::UnitedStates};
};

TEST_F(HistoryTextTest, AbbreviatedDateWithShortTime) {
    const QString text = abbreviatedDateTime(QDateTime::fromSecsSinceEpoch(1797606240, Qt::UTC), us);
    // The time's space before "PM" differs between locale data versions.
    EXPECT_TRUE(text.startsWith("Dec 18, 2026, 3:04")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("PM")) << text.toStdString();
    const QString german = abbreviatedDateTime(QDateTime::fromSecsSinceEpoch(1797606240, Qt::UTC), QLocale(QLocale::German));
    EXPECT_TRUE(german.startsWith("18. Dez")) << german.toStdString();
    EXPECT_FALSE(german.contains("Freitag")) << german.toStdString();
    // A locale whose short time has seconds still shows hours and minutes only.
    EXPECT_EQ(abbreviatedDateTime(QDateTime::fromSecsSinceEpoch(1797606240, Qt::UTC), QLocale::c()), "18 Dec 2026, 15:04");
}

TEST_F(HistoryTextTest, SummaryLine) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::int64_t, bool>> items;
        const char* tail;
    };
    const std::vector<Case> cases = {
        {"one item, plural word", {{4096, false}}, " \u00B7 1 items \u00B7 4 KB"},
        {"restored items still count as freed", {{1'500'000, true}, {500'000, false}}, " \u00B7 2 items \u00B7 2 MB"},
        {"negative total as zero", {{-9000, false}}, " \u00B7 1 items \u00B7 Zero KB"},
        {"no items", {}, " \u00B7 0 items \u00B7 Zero KB"},
    };
    const QString date = abbreviatedDateTime(QDateTime::fromSecsSinceEpoch(1797606240, Qt::UTC), us);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(historySummary(record(c.items), us), date + QString::fromUtf8(c.tail));
    }
}

TEST_F(HistoryTextTest, OverflowPastTwoHundredRows) {
    EXPECT_EQ(historyOverflow(0), "");
    EXPECT_EQ(historyOverflow(200), "");
    EXPECT_EQ(historyOverflow(201), QString::fromUtf8("\u2026and 1 more"));
    EXPECT_EQ(historyOverflow(250), QString::fromUtf8("\u2026and 50 more"));
}

TEST_F(HistoryTextTest, FullyRestoredNeedsEveryItemAndAtLeastOne) {
    EXPECT_FALSE(fullyRestored(record({})));
    EXPECT_FALSE(fullyRestored(record({{1, true}, {1, false}})));
    EXPECT_TRUE(fullyRestored(record({{1, true}, {1, true}})));
}

} // namespace
