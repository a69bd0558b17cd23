#include "platform/clock.h"
#include "platform/timers.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QDateTime kl(int time, int minut, int sekund, int ms)
{
    return QDateTime(QDate(2026, 3, 7), QTime(time, minut, sekund, ms));
}

} // namespace

// The clock stands still where the test puts it, so a tick on the second
// is due when the real time that the clock's fraction leaves to the next
// second has gone by: the test only asks whether a tick came before a
// moment half a second away, far from either side.
class TestTimers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Clock::useSystem(); }

    void firstTick_data()
    {
        QTest::addColumn<bool>("paaSekundet");
        QTest::addColumn<int>("ms"); // the clock's fraction of a second at the start
        QTest::addColumn<bool>("byHalf");
        QTest::newRow("on the second, started at .700") << true << 700 << true;
        QTest::newRow("on the second, started at .999") << true << 999 << true;
        QTest::newRow("on the second, started at .100") << true << 100 << false;
        QTest::newRow("on the second, started at .000") << true << 0 << false;
        QTest::newRow("every second, started at .700") << false << 700 << false;
    }
    void firstTick()
    {
        QFETCH(bool, paaSekundet);
        QFETCH(int, ms);
        QFETCH(bool, byHalf);
        Clock::setFake(kl(10, 0, 0, ms));
        TTimer timer(nullptr, 1000, false);
        timer.SetPaaSekundet(paaSekundet);
        QSignalSpy ticks(&timer, &TTimer::timer);
        timer.SetEnabled(true);
        QTest::qWait(500);
        QCOMPARE(!ticks.isEmpty(), byHalf);
    }

    // Each tick sets the next by the clock as it is then: after the clock
    // has moved, the next tick keeps to its new second. Enabling a running
    // timer does not set it anew.
    void eachTickFollowsTheClock()
    {
        Clock::setFake(kl(10, 0, 0, 600));
        TTimer timer(nullptr, 1000, true);
        timer.SetPaaSekundet(true);
        QSignalSpy ticks(&timer, &TTimer::timer);
        connect(&timer, &TTimer::timer, this, [&timer, &ticks] {
            // The first tick finds the clock set to .950; the second leaves
            // it at .100.
            Clock::setFake(ticks.size() == 1 ? kl(10, 0, 1, 950) : kl(10, 0, 2, 100));
            timer.SetEnabled(true);
        });
        QVERIFY(ticks.wait(1000));
        QTest::qWait(500);
        QCOMPARE(ticks.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTimers)
#include "tst_timers.moc"
