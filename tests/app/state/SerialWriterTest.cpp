// The stored files' writer: saves off the caller's thread, in the order
// asked for, a waiting save replaced by a newer one of the same file, and
// every save run before the writer goes.
#include "app/state/SerialWriter.h"

#include <QTest>

#include <latch>
#include <mutex>
#include <vector>

using namespace kelvo;

class SerialWriterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savesRunInOrderOffTheCallersThread();
    void aWaitingSaveGivesWayToANewerOneOfTheSameFile();
};

void SerialWriterTest::savesRunInOrderOffTheCallersThread() {
    std::mutex lock;
    std::vector<std::string> ran;
    auto log = [&](std::string what) {
        return [&, what] {
            std::lock_guard g(lock);
            ran.push_back(what);
        };
    };
    std::latch release(1);
    {
        SerialWriter writer;
        // A slow first save does not hold up the caller.
        std::shared_future<void> slow = writer.save("history.json", [&] {
            release.wait();
            log("history 1")();
        });
        writer.save("scans.json", log("scans 1"));
        QVERIFY(slow.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready);
        release.count_down();
        slow.wait();
        writer.drain();
        writer.save("history.json", log("history 2"));
        writer.save("scans.json", log("scans 2"));
    }  // the writer goes only once both have run
    QCOMPARE(ran, (std::vector<std::string>{"history 1", "scans 1", "history 2", "scans 2"}));
}

void SerialWriterTest::aWaitingSaveGivesWayToANewerOneOfTheSameFile() {
    std::vector<std::string> ran;
    std::latch started(1), release(1);
    SerialWriter writer;
    writer.save("scans.json", [&] {  // holds the writer
        started.count_down();
        release.wait();
    });
    started.wait();
    std::shared_future<void> older = writer.save("history.json", [&] { ran.push_back("older"); });
    writer.save("scans.json", [&] { ran.push_back("scans"); });
    std::shared_future<void> newer = writer.save("history.json", [&] { ran.push_back("newer"); });
    release.count_down();
    newer.wait();
    older.wait();  // the newer save stands for it
    writer.drain();
    // In the older one's place, ahead of the save asked for between them.
    QCOMPARE(ran, (std::vector<std::string>{"newer", "scans"}));
}

QTEST_GUILESS_MAIN(SerialWriterTest)
#include "SerialWriterTest.moc"
