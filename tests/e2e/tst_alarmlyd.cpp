#include "testsupport.h"
#include "soundmonitor.h"
#include "wavbytes.h"

#include "e2e/xvfbsession.h"

#include "platform/datafolder.h"
#include "platform/textfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTime>

#include <memory>

// The real program under openbox: a fired alarm and the end of a countdown
// show their message while their sound plays (a 6-second sound, twice),
// also when the window manager maps the window only after the program has
// started to wait for the sound. Meanwhile the clock goes on, and the
// user's input (a click on "Luk" or on the close box, Ctrl+Q) is handled
// after the sound. Another alarm of the minute follows a sound that lasts
// into the next minute.
namespace {

// Places on the properties window's page "Nedtællingsalarm", in the
// window's client area.
const QPoint sekunderEdit(300, 142);
const QPoint overskriftEdit(530, 56);
const QPoint tekstMemo(530, 120);
const QPoint startAlarmKnap(594, 256);

const QString titel = QStringLiteral("Kaffepause");
const QString besked = QStringLiteral("Tid til kaffe");

// The alarm window's message as the screen shows it: its white page, and
// the dark ink of the text on it. An empty frame shows whatever lies behind.
struct Message
{
    double white = 0;
    int ink = 0;
    bool readable() const { return white > 0.6 && ink > 30; }
    QString text() const { return QStringLiteral("white %1, ink %2").arg(white).arg(ink); }
};

Message messageOnScreen(const QString &window)
{
    // The editor fills the client area above the 31 pixels of the button row.
    const QRect client = XvfbSession::client(window);
    const QRect page = client.adjusted(4, 4, -20, -35);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    Message m;
    int white = 0;
    for (int y = page.top(); y <= page.bottom(); ++y) {
        for (int x = page.left(); x <= page.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() >= 250 && c.green() >= 250 && c.blue() >= 250)
                ++white;
            else if (c.red() < 100 && c.green() < 100 && c.blue() < 100)
                ++m.ink;
        }
    }
    m.white = page.isEmpty() ? 0 : double(white) / (page.width() * page.height());
    return m;
}

// The clock's face, to see that it goes on.
QImage clockOnScreen(const QString &main)
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(XvfbSession::client(main));
}

} // namespace

class TestAlarmLyd : public QObject
{
    Q_OBJECT

    QProcess kronu;
    QByteArray m_server; // the private test server, or empty
    std::unique_ptr<Monitor> m_monitor;

    QString data() const { return testHome() + "/Kronumappe"; }
    QString userFolder() const
    {
        const QString user = DataFolder::safeFolderName(DataFolder::loginName());
        return user.isEmpty() ? data() : data() + '/' + user;
    }

    QString start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PULSE_SERVER", m_server.isEmpty() ? "unix:" + testHome() + "/no-server" : QString(m_server));
        kronu.setProcessEnvironment(env);
        return XvfbSession::startKronu(kronu);
    }

    // An alarm's two files as the program writes them; its kind by its
    // name, its sound a place in the sound list (1: Seks).
    void writeAlarm(const QString &name, int sound, int times, const QString &title, const QString &text)
    {
        const QString alarmFile = userFolder() + "/Alarmer/" + name;
        const QString textFile = userFolder() + "/Alarmtekster/" + name;
        const QStringList tid = name.chopped(4).split(u'-');
        const QString kind = name.startsWith("0000") ? "0" : "1";
        QVERIFY(TextFile::write(alarmFile, tid + QStringList{kind, QString::number(sound), QString::number(times),
                                                             title, textFile, alarmFile}));
        QVERIFY(TextFile::write(textFile, {text}));
    }

    // Whether the sound is heard from the mark on.
    bool heardSince(qint64 mark) { return m_monitor->peakSince(mark) > 0.2f; }

private Q_SLOTS:
    void initTestCase()
    {
        m_server = qgetenv("KRONU_TEST_PULSE_SERVER");
        if (!m_server.isEmpty()) {
            m_monitor = std::make_unique<Monitor>(m_server);
            QVERIFY2(m_monitor->error().isEmpty(), qPrintable(m_monitor->error()));
        }
        // The only sound, six seconds long; the countdown plays it twice at
        // full volume, and the properties window opens on its page.
        QVERIFY(writeFile(data() + "/Alarmlydfiler/Seks.wav", toneWav(6.0, 0.0, 0.5)));
        QVERIFY(QDir().mkpath(userFolder() + "/Egenskaber"));
        QVERIFY(TextFile::write(userFolder() + "/Egenskaber/design.txt",
                                {"Iceberg Classico", "1", "2", "1", "28", "0", "0", "Courier New", "10", "Courier New",
                                 "10", "Courier New", "10", "0", "0", "100", "700", "667", "444"}));
    }
    void cleanup()
    {
        XvfbSession::holdWindowManager(false);
        if (kronu.state() != QProcess::NotRunning) {
            kronu.kill();
            kronu.waitForFinished(3000);
        }
        QDir(userFolder() + "/Alarmer").removeRecursively();
        QDir(userFolder() + "/Alarmtekster").removeRecursively();
    }

    void messageShowsWhileTheSoundPlays_data()
    {
        QTest::addColumn<bool>("countdown");
        QTest::addColumn<bool>("holdWindowManager");
        QTest::addColumn<QString>("meanwhile"); // what the user does while the sound plays
        QTest::newRow("daily alarm") << false << false << "Luk";
        QTest::newRow("daily alarm, window manager held back") << false << true << "Ctrl+Q";
        QTest::newRow("end of a countdown") << true << false << "close box";
        QTest::newRow("end of a countdown, window manager held back") << true << true << "Luk";
    }
    void messageShowsWhileTheSoundPlays()
    {
        QFETCH(bool, countdown);
        QFETCH(bool, holdWindowManager);
        QFETCH(QString, meanwhile);
        const bool quitMeanwhile = meanwhile == "Ctrl+Q";
        const QString main = start();
        QVERIFY2(!main.isEmpty(), "the main window did not appear");
        XvfbSession::xdotool({"windowactivate", "--sync", main});

        const qint64 mark = m_monitor ? m_monitor->mark() : 0;
        if (countdown) {
            XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+e"});
            const QString egenskaber = XvfbSession::waitForWindow(QStringLiteral("Tidsvogter"));
            QVERIFY2(!egenskaber.isEmpty(), "Ctrl+E did not open the properties window");
            QVERIFY(XvfbSession::waitForFrame(egenskaber));
            QTest::qWait(500);
            XvfbSession::xdotool({"windowactivate", "--sync", egenskaber});
            XvfbSession::typeInto(egenskaber, sekunderEdit, "3");
            XvfbSession::typeInto(egenskaber, overskriftEdit, titel);
            XvfbSession::typeInto(egenskaber, tekstMemo, besked);
            XvfbSession::clickAt(egenskaber, startAlarmKnap);
            // A second before the end.
            QTest::qWait(2000);
            if (holdWindowManager)
                QVERIFY(XvfbSession::holdWindowManager(true));
        } else {
            // A daily alarm of this minute, taken in by "Opdater alarmer"
            // and fired at the next tick of the alarm timer.
            while (QTime::currentTime().second() >= 50)
                QTest::qWait(500);
            writeAlarm(QTime::currentTime().toString("'0000-00-00-'HH-mm'.txt'"), 1, 2, titel, besked);
            if (holdWindowManager)
                QVERIFY(XvfbSession::holdWindowManager(true));
            XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+o"});
        }
        if (holdWindowManager) {
            // The window manager goes on a second after the alarm came.
            if (m_monitor)
                QTRY_VERIFY_WITH_TIMEOUT(heardSince(mark), 5000);
            else
                QTest::qWait(countdown ? 1500 : 1200);
            QTest::qWait(1000);
            QVERIFY(XvfbSession::holdWindowManager(false));
        }

        const QString alarm = XvfbSession::waitForWindow(titel, 5000);
        QVERIFY2(!alarm.isEmpty(), "the alarm window did not appear");
        QVERIFY(XvfbSession::waitForFrame(alarm));
        QTRY_VERIFY2_WITH_TIMEOUT(messageOnScreen(alarm).readable(), qPrintable(messageOnScreen(alarm).text()), 5000);
        if (!m_monitor)
            QSKIP("The message shows; whether it shows while the sound plays needs the private sound server "
                  "that tools/test starts (KRONU_TEST_PULSE_SERVER).");

        // Still the sound: the message showed while it played. The sound
        // lasts seconds more; the monitor may bring it late on a busy
        // machine.
        const qint64 seen = m_monitor->mark();
        QTRY_VERIFY_WITH_TIMEOUT(heardSince(seen), 3000);

        // Meanwhile the clock goes on, and what the user does waits for the
        // sound's end.
        const QImage clock = clockOnScreen(main);
        if (quitMeanwhile) {
            XvfbSession::xdotool({"windowactivate", "--sync", main});
            XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+q"});
        } else {
            // "Luk" at the right of the button row; openbox's close box at
            // the right of the title bar.
            const QRect client = XvfbSession::client(alarm);
            const QRect frame = XvfbSession::frame(alarm);
            const QPoint at = meanwhile == "Luk" ? QPoint(client.right() - 30, client.bottom() - 14)
                                                  : QPoint(frame.right() - 8, (frame.top() + client.top()) / 2);
            XvfbSession::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
            XvfbSession::xdotool({"click", "1"});
        }
        QTest::qWait(1500);
        QVERIFY(clockOnScreen(main) != clock);
        QVERIFY2(messageOnScreen(alarm).readable(), qPrintable(messageOnScreen(alarm).text()));
        QVERIFY2(heardSince(seen), "the sound stopped early");

        // The window closes, or the program ends, once both plays have been
        // heard, not before.
        qint64 lastSeenOpen = seen;
        QElapsedTimer waited;
        waited.start();
        bool closed = false;
        while (!closed && waited.elapsed() < 20000) {
            const qint64 now = m_monitor->mark();
            closed = quitMeanwhile
                         ? kronu.waitForFinished(100)
                         : XvfbSession::xdotool({"search", "--onlyvisible", "--name", "^" + titel + "$"}).isEmpty();
            if (!closed) {
                lastSeenOpen = now;
                QTest::qWait(quitMeanwhile ? 0 : 100);
            }
        }
        QVERIFY2(closed, qPrintable(meanwhile + " was never handled"));
        const auto [first, last] = loudSpan(m_monitor->since(mark, 0), 0.2f);
        QVERIFY(first >= 0);
        const double played = double(last - first) / recordRate;
        const double open = double(lastSeenOpen - mark - first) / recordRate;
        QVERIFY2(played > 11.5 && played < 12.5, qPrintable(QString::number(played)));
        QVERIFY2(open > 11.0, qPrintable(QStringLiteral("closed %1 s into the sound").arg(open)));

        if (!quitMeanwhile) {
            XvfbSession::xdotool({"windowactivate", "--sync", main});
            XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+q"});
            QVERIFY2(kronu.waitForFinished(10000), "Ctrl+Q did not end the program");
        }
        QCOMPARE(kronu.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kronu.exitCode(), 0);
    }

    // A daily alarm and a date alarm of one minute, the first with a sound
    // that lasts a few seconds into the next minute: the second comes after
    // it, late, and shows its message; its files are gone as a fired date
    // alarm's are.
    void theNextAlarmOfTheMinuteFollowsALongSound()
    {
        if (!m_monitor)
            QSKIP("A sound that lasts needs the private sound server that tools/test starts "
                  "(KRONU_TEST_PULSE_SERVER).");
        const QString main = start();
        QVERIFY2(!main.isEmpty(), "the main window did not appear");
        XvfbSession::xdotool({"windowactivate", "--sync", main});

        // Ctrl+O well within the minute, and the date alarm's minute on
        // today's date.
        while (QTime::currentTime().second() > 50 || QTime::currentTime() >= QTime(23, 59))
            QTest::qWait(500);
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime nextMinute = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())).addSecs(60);
        // Six-second plays enough to reach five seconds into the next minute.
        const int plays = int(now.secsTo(nextMinute) + 5 + 5) / 6;
        const QString minute = now.toString("HH-mm'.txt'");
        const QString dateAlarm = now.toString("yyyy-MM-dd-") + minute;
        writeAlarm("0000-00-00-" + minute, 1, plays, titel, besked);
        writeAlarm(dateAlarm, 0, 1, QStringLiteral("Frokost"), QStringLiteral("Tid til frokost"));
        const qint64 mark = m_monitor->mark();
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+o"});

        QVERIFY2(!XvfbSession::waitForWindow(titel, 5000).isEmpty(), "the first alarm did not come");
        const QString second = XvfbSession::waitForWindow(QStringLiteral("Frokost"), plays * 6000 + 10000);
        QVERIFY2(!second.isEmpty(), "the second alarm of the minute never came");
        QVERIFY2(QDateTime::currentDateTime() >= nextMinute, "the first sound ended within its minute");
        QTRY_VERIFY2_WITH_TIMEOUT(messageOnScreen(second).readable(), qPrintable(messageOnScreen(second).text()),
                                  5000);
        QVERIFY(!QFileInfo::exists(userFolder() + "/Alarmer/" + dateAlarm));
        QVERIFY(!QFileInfo::exists(userFolder() + "/Alarmtekster/" + dateAlarm));
        // The first sound was heard through, all its plays.
        const auto [first, last] = loudSpan(m_monitor->since(mark, 0), 0.2f);
        QVERIFY(first >= 0);
        const double played = double(last - first) / recordRate;
        QVERIFY2(played > plays * 6 - 0.5, qPrintable(QString::number(played)));

        XvfbSession::xdotool({"windowactivate", "--sync", main});
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+q"});
        QVERIFY2(kronu.waitForFinished(10000), "Ctrl+Q did not end the program");
        QCOMPARE(kronu.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kronu.exitCode(), 0);
    }
};

KRONU_XVFB_TEST_MAIN(TestAlarmLyd, WindowManager)

#include "tst_alarmlyd.moc"
