#include "testsupport.h"

#include "endsave.h"

#include "platform/textfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QWheelEvent>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

// The end of the program when the display server has gone: the close
// files written once, from the windows or from their copy.
class TestEndSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QDir(testHome() + "/ende").removeRecursively(); }

    // The display server's end may reach the program on any thread, on
    // several at once and more than once. The close files are written once:
    // on the main thread from the windows (and the lock given up there);
    // by another thread, when the main thread has not come within its turn,
    // from the copy (and the lock's and the socket's paths removed). No
    // caller returns before they are written, and a later end writes
    // nothing again.
    void theDisplaysEndSavesOnce_data()
    {
        QTest::addColumn<int>("others");    // threads other than the main one
        QTest::addColumn<int>("times");     // calls on each of them
        QTest::addColumn<int>("onMain");    // calls on the main thread
        QTest::addColumn<int>("mainsTurn"); // ms
        QTest::addColumn<int>("mainLate");  // ms after the others
        QTest::addColumn<QString>("writer");
        QTest::newRow("the main thread, twice") << 0 << 0 << 2 << 0 << 0 << "main";
        QTest::newRow("another thread") << 1 << 1 << 0 << 0 << 0 << "other";
        QTest::newRow("another thread, twice") << 1 << 2 << 0 << 0 << 0 << "other";
        QTest::newRow("eight threads at once") << 8 << 1 << 0 << 0 << 0 << "other";
        QTest::newRow("eight threads and the main thread, twice each") << 8 << 2 << 2 << 0 << 0 << "either";
        QTest::newRow("another thread, the main thread within its turn") << 1 << 1 << 1 << 2000 << 100 << "main";
        QTest::newRow("eight threads, the main thread within its turn") << 8 << 2 << 1 << 2000 << 100 << "main";
        QTest::newRow("another thread, the main thread after its turn") << 1 << 1 << 1 << 50 << 500 << "other";
    }
    void theDisplaysEndSavesOnce()
    {
        QFETCH(int, others);
        QFETCH(int, times);
        QFETCH(int, onMain);
        QFETCH(int, mainsTurn);
        QFETCH(int, mainLate);
        QFETCH(QString, writer);
        const QString dir = testHome() + "/ende";
        QVERIFY(QDir().mkpath(dir));
        const QStringList files{dir + "/design.txt", dir + "/alarmform.txt"};
        const QStringList held{dir + "/kronu.lock", dir + "/kronu.sock"};
        for (const QString &path : held)
            QVERIFY(writeFile(path, "x"));
        std::atomic<int> asked = 0, released = 0;
        EndSave end;
        end.arm(
            [&] {
                const QString version = QString::number(++asked);
                return EndSave::Files{{files[0], {"design", version}}, {files[1], {"alarm", version}}};
            },
            [&] { ++released; }, held, std::chrono::milliseconds(mainsTurn));
        QCOMPARE(asked.load(), 1); // the copy

        std::atomic<int> returnedEarly = 0, refused = 0;
        const auto call = [&] {
            if (!end.end())
                ++refused;
            if (!QFileInfo::exists(files[0]) || !QFileInfo::exists(files[1]))
                ++returnedEarly;
        };
        std::latch together(others + 1);
        std::vector<std::thread> threads;
        for (int i = 0; i < others; ++i)
            threads.emplace_back([&] {
                together.arrive_and_wait();
                for (int n = 0; n < times; ++n)
                    call();
            });
        together.arrive_and_wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(mainLate));
        for (int n = 0; n < onMain; ++n)
            call();
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(refused.load(), 0);
        QCOMPARE(returnedEarly.load(), 0);

        // One version in both files: the windows' (asked once more) or the
        // copy's.
        const QStringList design = TextFile::read(files[0]).value_or(QStringList());
        const QStringList alarm = TextFile::read(files[1]).value_or(QStringList());
        QCOMPARE(design.value(1), alarm.value(1));
        const bool byMain = released.load() == 1;
        const bool byOther = !QFileInfo::exists(held[0]) && !QFileInfo::exists(held[1]);
        QVERIFY2(byMain != byOther, byMain ? "both" : "neither");
        QCOMPARE(asked.load(), byMain ? 2 : 1);
        QCOMPARE(design.value(1), QString::number(asked.load()));
        if (writer != "either")
            QCOMPARE(byMain ? "main" : "other", writer);

        // Once ended, never again.
        for (const QString &path : files)
            QVERIFY(QFile::remove(path));
        call();
        std::thread([&] { call(); }).join();
        QVERIFY(!QFileInfo::exists(files[0]) && !QFileInfo::exists(files[1]));
        QCOMPARE(asked.load(), byMain ? 2 : 1);
        QCOMPARE(released.load(), byMain ? 1 : 0);
    }

    // Disarmed (the close wrote the files), the end does nothing.
    void aDisarmedEndWritesNothing()
    {
        const QString file = testHome() + "/ende/design.txt";
        EndSave end;
        end.arm([&] { return EndSave::Files{{file, {"design"}}}; }, [] {}, {}, std::chrono::milliseconds(0));
        end.disarm();
        QVERIFY(!end.end());
        std::thread([&] { QVERIFY(!end.end()); }).join();
        QVERIFY(!QFileInfo::exists(file));
    }

    // A writer that does not finish (here the main thread, which the
    // windows' files keep waiting) keeps each other thread's end waiting
    // no longer than the writer's turn: then it is late, once, and its end
    // returns. The writer goes on and writes.
    void aHangingWriterKeepsTheOthersOnlyItsTurn()
    {
        const QString dir = testHome() + "/ende";
        QVERIFY(QDir().mkpath(dir));
        const QString file = dir + "/design.txt";
        constexpr int others = 3;
        std::atomic<int> late = 0, returned = 0, refused = 0, lateAtRelease = -1;
        std::atomic<bool> hang = false;
        std::latch writing(1), go(1);
        EndSave end([&] { ++late; });
        end.arm(
            [&] {
                if (hang.load()) {
                    writing.count_down();
                    go.wait();
                }
                return EndSave::Files{{file, {"design"}}};
            },
            [] {}, {}, std::chrono::milliseconds(0), std::chrono::milliseconds(50));
        hang = true;

        std::vector<std::thread> threads;
        for (int i = 0; i < others; ++i)
            threads.emplace_back([&] {
                writing.wait();
                ++(end.end() ? returned : refused);
            });
        // The writer goes on once every other end has returned, or after a
        // minute, so that an end that waits for ever shows as a failed check.
        std::thread releaser([&] {
            writing.wait();
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (returned.load() + refused.load() < others && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            lateAtRelease = late.load();
            go.count_down();
        });
        QVERIFY(end.end());
        releaser.join();
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(lateAtRelease.load(), others);
        QCOMPARE(late.load(), others);
        QCOMPARE(returned.load(), others);
        QCOMPARE(TextFile::read(file).value_or(QStringList()), QStringList{"design"});
    }

    // The copy is taken anew on its timer, and soon after the user's input
    // to any window; without input, only on the timer.
    void theCopyFollowsTheUsersInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("a key") << "key";
        QTest::newRow("a click") << "click";
        QTest::newRow("the wheel") << "wheel";
        QTest::newRow("none") << "none";
    }
    void theCopyFollowsTheUsersInput()
    {
        QFETCH(QString, input);
        int asked = 0;
        EndSave end;
        end.arm([&] { return EndSave::Files{{testHome() + "/ende/design.txt", {QString::number(++asked)}}}; },
                [] {}, {}, std::chrono::milliseconds(0));
        QCOMPARE(asked, 1);
        end.keepCopy(std::chrono::hours(1), std::chrono::milliseconds(20));
        QLineEdit edit;
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        if (input == "key") {
            QTest::keyClick(&edit, Qt::Key_A);
        } else if (input == "click") {
            QTest::mouseClick(&edit, Qt::LeftButton);
        } else if (input == "wheel") {
            QWheelEvent wheel(QPointF(5, 5), edit.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&edit, &wheel);
        }
        const int taken = input == "none" ? 1 : 2;
        if (taken > 1)
            QTRY_COMPARE(asked, taken);
        QTest::qWait(100);
        QCOMPARE(asked, taken);

        // On the timer, without input.
        end.keepCopy(std::chrono::milliseconds(20), std::chrono::hours(1));
        QTRY_VERIFY(asked >= taken + 2);
    }
};

KRONU_TEST_MAIN(TestEndSave)
#include "tst_endsave.moc"
