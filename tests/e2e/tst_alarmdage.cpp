#include "testsupport.h"

#include "e2e/xvfbsession.h"

#include "alarmUnit.h"
#include "kronu.h"
#include "main.h"
#include "tekstformUnit.h"

#include "platform/clock.h"
#include "platform/datafolder.h"
#include "platform/textfiles.h"

#include <QMenu>

// The clock's windows in this process on a private X server under openbox,
// left running for three days with nothing pressed: its daily alarms of
// 00:00 and 12:00 come every day, each once, and their window shows. The
// program's clock runs at the real pace and is set a few seconds before
// each alarm, so that no real minutes go by; midnight always comes with
// the clock running.
namespace {

const QDate foersteDag(2026, 3, 10);

// Whether a window of the exact name is mapped on the screen; the event
// loop runs while it waits, so that the clock's timers go on.
bool windowShows(const QString &name, bool shows, int timeoutMs)
{
    const auto vises = [&name] {
        return !XvfbSession::xdotool({"search", "--onlyvisible", "--name", "^" + name + "$"}).isEmpty();
    };
    QDeadlineTimer deadline(timeoutMs);
    while (vises() != shows) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// Notes each showing of a window: the minute of the program's clock then,
// and its title.
class Visninger : public QObject
{
public:
    explicit Visninger(QWidget *window) : m_window(window) { window->installEventFilter(this); }
    QStringList log;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            log << Clock::now().toString("dd.MM HH:mm ") + m_window->windowTitle();
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

class TestAlarmDage : public QObject
{
    Q_OBJECT

    // An alarm of every day at the minute, without sound.
    void writeDaily(const QTime &tid, const QString &titel)
    {
        const QString name = tid.toString("'0000-00-00-'HH-mm'.txt'");
        QVERIFY(TextFile::write(mainform->alarmDir + name,
                                {"0000", "00", "00", tid.toString("HH"), tid.toString("mm"), "0", "0", "1", titel,
                                 mainform->alarmTekster + name, mainform->alarmDir + name}));
        QVERIFY(TextFile::write(mainform->alarmTekster + name, {"Klokken er " + tid.toString("HH:mm")}));
    }

private Q_SLOTS:
    void initTestCase() { DataFolder::setLoginNameOverride(QStringLiteral("anna")); }
    void cleanupTestCase()
    {
        Clock::useSystem();
        DataFolder::setLoginNameOverride(std::nullopt);
    }

    void dailyAlarmsOnThreeDaysWithoutAKey()
    {
        // Started late in the evening: nothing is left of that day's table.
        Clock::setRunning(QDateTime(foersteDag.addDays(-1), QTime(23, 50)));
        CreateForms();
        const auto destroy = qScopeGuard([] { DestroyForms(); });
        writeDaily(QTime(0, 0), QStringLiteral("Midnat"));
        writeDaily(QTime(12, 0), QStringLiteral("Middag"));
        tekstform->hide();
        mainform->show();
        QVERIFY(windowShows(QStringLiteral("Kronu"), true, 20000));
        QCOMPARE(mainform->index, -1);
        QCOMPARE(mainform->mAktiveAlarmer->text(), QString("0 aktive alarmer"));
        Visninger visninger(alarmform);
        Clock::setRunning(QDateTime(foersteDag.addDays(-1), QTime(23, 59, 55)));

        QStringList forventet;
        for (int d = 0; d < 3; ++d) {
            const QDate dag = foersteDag.addDays(d);
            for (const auto &[tid, titel] : {std::pair{QTime(0, 0), QStringLiteral("Midnat")},
                                             std::pair{QTime(12, 0), QStringLiteral("Middag")}}) {
                // Noon is reached by setting the clock ahead within the day;
                // midnight by the clock running into it.
                if (tid == QTime(12, 0))
                    Clock::setRunning(QDateTime(dag, QTime(11, 59, 55)));
                forventet << QDateTime(dag, tid).toString("dd.MM HH:mm ") + titel;
                QVERIFY2(windowShows(titel, true, 15000), qPrintable(titel + " did not come on " + dag.toString()));
                // Once, in its own minute.
                QCOMPARE(visninger.log, forventet);
                QCOMPARE(mainform->mAktiveAlarmer->text(),
                         tid == QTime(0, 0) ? QString("1 aktiv alarm") : QString("Ingen alarmer"));
                // Closed with the window manager's close box, as a user does.
                const QString vindue = XvfbSession::xdotool({"search", "--onlyvisible", "--name", "^" + titel + "$"});
                XvfbSession::closeWindow(vindue);
                QVERIFY(windowShows(titel, false, 10000));
                if (tid == QTime(12, 0))
                    Clock::setRunning(QDateTime(dag, QTime(23, 59, 55)));
            }
        }
        // The last day's table goes on to midnight; nothing comes twice.
        QTest::qWait(2000);
        QCOMPARE(visninger.log, forventet);
    }
};

KRONU_XVFB_TEST_MAIN(TestAlarmDage, WindowManager)

#include "tst_alarmdage.moc"
