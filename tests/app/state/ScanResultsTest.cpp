// The pure steps of a finished scan: the threshold in bytes, the result order
// and the default selection.
#include "app/state/ScanResults.h"

#include "support/FixtureHome.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace kelvo;

namespace {

// Without a rating of its own, an item goes by the rating of the finding that holds it.
FileEntry item(std::string path, std::int64_t size, std::optional<Rating> r = std::nullopt) {
    return kelvo::testing::entryOf(std::move(path), size, r);
}

Finding finding(FindingKind kind, Rating rating, std::vector<FileEntry> items) {
    Finding f(kind, std::move(items));
    // Assigned after construction, so each case sets the finding's rating itself, whatever its
    // kind.
    f.rating = rating;
    return f;
}

} // namespace

class ScanResultsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void thresholdInBytes_data();
    void thresholdInBytes();
    void resultOrder();
    void defaultSelection();
};

void ScanResultsTest::thresholdInBytes_data() {
    QTest::addColumn<double>("mb");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("500 MB") << 500.0 << qint64(500'000'000);
    QTest::newRow("50 MB") << 50.0 << qint64(50'000'000);
    // A megabyte is 1,000,000 bytes here, so this is 1,000,001.5 bytes, cut down and not rounded
    // up.
    QTest::newRow("fraction dropped") << 1.0000015 << qint64(1'000'001);
    QTest::newRow("zero") << 0.0 << qint64(0);
    QTest::newRow("negative") << -3.0 << qint64(0);
    QTest::newRow("not a number") << std::nan("") << qint64(0);
    // Converting a double beyond the integer's range is undefined in C++, so such values, like
    // infinity, have to be capped before the cast.
    QTest::newRow("too large") << 1e300 << std::numeric_limits<qint64>::max();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << std::numeric_limits<qint64>::max();
}

void ScanResultsTest::thresholdInBytes() {
    QFETCH(double, mb);
    QFETCH(qint64, bytes);
    QCOMPARE(largeThresholdBytes(mb), bytes);
}

void ScanResultsTest::resultOrder() {
    using K = FindingKind;
    // Safe bytes first; the Trash counts no safe bytes, and a Review finding
    // counts the items rated Safe on their own.
    std::vector<Finding> found{
        finding(K::trash, Rating::safe, {item("/t", 900, Rating::safe)}),
        finding(K::logs, Rating::safe, {item("/l", 50)}),
        finding(K::largeFiles, Rating::review, {item("/big", 800)}),
        finding(K::oldDownloads, Rating::review, {item("/d.dmg", 100, Rating::safe), item("/d.doc", 5)}),
        finding(K::npm, Rating::safe, {item("/n", 100)}),
        finding(K::caches, Rating::safe, {item("/c", 50)}),  // equal to logs on both keys
        finding(K::pip, Rating::safe, {item("/p", 100), item("/p2", 1, Rating::keep)}),
    };
    // Safe and total bytes are 100/105 for oldDownloads, 100/101 for pip and 100/100 for npm, so
    // the total decides between them. Logs and caches tie at 50/50 and keep their input order,
    // which needs a stable sort. Trash at 0/900 precedes largeFiles at 0/800.
    sortByResultOrder(found);
    std::vector<FindingKind> kinds;
    for (const Finding& f : found) kinds.push_back(f.kind);
    QCOMPARE(kinds, (std::vector{K::oldDownloads, K::pip, K::npm, K::logs, K::caches, K::trash, K::largeFiles}));
}

void ScanResultsTest::defaultSelection() {
    using K = FindingKind;
    // An item is selected only when its finding and its effective rating are both Safe, and the
    // finding isn't the Trash. So /c/own qualifies through its finding, while /d/installer.dmg and
    // /l/x, Safe themselves, are held back by theirs.
    std::vector<Finding> found{
        finding(K::caches, Rating::safe,
                {item("/c/own", 1), item("/c/safe", 1, Rating::safe), item("/c/review", 1, Rating::review),
                 item("/c/keep", 1, Rating::keep)}),
        finding(K::oldDownloads, Rating::review, {item("/d/installer.dmg", 1, Rating::safe)}),
        finding(K::trash, Rating::safe, {item("/t/x", 1), item("/t/y", 1, Rating::safe)}),
        finding(K::logs, Rating::keep, {item("/l/x", 1, Rating::safe)}),
    };
    // The qualifier is needed: inside this class the plain name finds the test method, which hides
    // the free function.
    QCOMPARE(kelvo::defaultSelection(found), (std::set<std::string>{"/c/own", "/c/safe"}));
    QVERIFY(kelvo::defaultSelection({}).empty());
}

QTEST_GUILESS_MAIN(ScanResultsTest)
#include "ScanResultsTest.moc"
