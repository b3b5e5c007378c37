// A clean-up killed at random points of its move: nothing is lost, every
// file in the Trash is in History after the next start, and no info file is
// left without its item. This program is also the child that does the
// clean-up (see KilledCleanUp.h); bench/cleanup_kill runs the long series.
#include "KilledCleanUp.h"

#include <QTest>

#include <random>

using namespace kelvo;
using namespace kelvo::testing;

class CleanUpKillTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aKilledCleanUpLosesNothingAndHistoryListsWhatMoved();
};

void CleanUpKillTest::aKilledCleanUpLosesNothingAndHistoryListsWhatMoved() {
    constexpr int files = 150;
    // One clean-up left to finish gives the length of the move; kills then
    // fall at random points of it.
    std::chrono::microseconds length{0};
    {
        FixtureHome fx;
        const auto made = killed::makeJunk(fx, files);
        const killed::Figures whole = killed::trial(fx, made, std::nullopt);
        QCOMPARE(whole.moved, files);
        QCOMPARE(whole.lost + whole.unlisted + whole.orphans, 0);
        length = whole.took;
    }
    QVERIFY(length.count() > 0);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long long> at(0, length.count());
    int cutShort = 0;
    for (int t = 0; t < 4; ++t) {
        FixtureHome fx;
        const auto made = killed::makeJunk(fx, files);
        const auto delay = std::chrono::microseconds(at(random));
        const killed::Figures f = killed::trial(fx, made, delay);
        const QByteArray where = QByteArray::number(static_cast<qlonglong>(delay.count())) + " us in, " +
                                 QByteArray::number(f.moved) + " moved";
        QVERIFY2(f.lost == 0, where);
        QVERIFY2(f.unlisted == 0, where);
        QVERIFY2(f.orphans == 0, where);
        if (f.killed && f.moved > 0 && f.moved < files) ++cutShort;
    }
    qInfo("%d of 4 kills fell mid-move", cutShort);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::string(argv[1]) == killed::childFlag) return killed::runChild();
    CleanUpKillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CleanUpKillTest.moc"
