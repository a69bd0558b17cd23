#include "testsupport.h"

#include "e2e/xvfbsession.h"

#include "platform/datafolder.h"
#include "platform/textfiles.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <cmath>

namespace {

// Where the clock of the first start stands, relative to the main window
// (the predefined design "Normal ur": a frameless, see-through 200 x 200
// window, the clock filling it, centre (100, 100)). Silver ring, white
// dial, the second hand drawn last through the centre.
struct Expected
{
    const char *what;
    QPoint at;
    QRgb color;
};
const Expected firstStart[] = {
    {"ring at the top", {100, 4}, qRgb(0xC0, 0xC0, 0xC0)},
    {"ring at the left", {4, 100}, qRgb(0xC0, 0xC0, 0xC0)},
    {"second hand over the centre", {100, 100}, qRgb(0xC0, 0xC0, 0xC0)},
};
const QRgb buttonFace = qRgb(240, 240, 240);
const QRgb dialColor = qRgb(255, 255, 255);
const QRgb hourColor = qRgb(0x90, 0x90, 0x90);
const QRgb minuteColor = qRgb(0xA0, 0xA0, 0xA0);
const QPoint centre(100, 100);

QRgb pixelAt(const QPoint &p)
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixel(p) & 0xFFFFFF;
}

// A window's place and size as xdotool reports them.
QRect windowGeometry(const QString &window)
{
    QRect r;
    for (const QString &line : XvfbSession::xdotool({"getwindowgeometry", "--shell", window}).split(u'\n')) {
        if (line.startsWith("X="))
            r.moveLeft(line.mid(2).toInt());
        if (line.startsWith("Y="))
            r.moveTop(line.mid(2).toInt());
        if (line.startsWith("WIDTH="))
            r.setWidth(line.mid(6).toInt());
        if (line.startsWith("HEIGHT="))
            r.setHeight(line.mid(7).toInt());
    }
    return r;
}

} // namespace

class TestFirstLight : public QObject
{
    Q_OBJECT

    QString data() const { return testHome() + "/Kronumappe"; }

    // The user's part of the data folder, as the program names it.
    QString userFolder() const
    {
        const QString user = DataFolder::safeFolderName(DataFolder::loginName());
        return user.isEmpty() ? data() : data() + '/' + user;
    }

private Q_SLOTS:
    void firstStartShowsTheClockFiresAnAlarmAndCtrlQEndsIt()
    {
        // An alarm of one date for the next minute, at least ten seconds
        // ahead so that the clock is looked at first, and on today's date.
        QDateTime now = QDateTime::currentDateTime();
        while (now.time().second() >= 50 || now.addSecs(60).date() != now.date()) {
            QTest::qWait(1000);
            now = QDateTime::currentDateTime();
        }
        const QDateTime alarmAt(now.date(), QTime(now.time().hour(), now.time().minute()).addSecs(60));
        const QString name = alarmAt.toString(QStringLiteral("yyyy-MM-dd-HH-mm")) + QStringLiteral(".txt");
        const QString alarmFile = userFolder() + "/Alarmer/" + name;
        const QString textFile = userFolder() + "/Alarmtekster/" + name;
        const QStringList dateAndTime = name.chopped(4).split(u'-');
        QVERIFY(QDir().mkpath(QFileInfo(alarmFile).path()));
        QVERIFY(TextFile::write(alarmFile, dateAndTime + QStringList{"1", "0", "1", "Kaffepause", textFile, alarmFile}));
        QVERIFY(writeFile(textFile, "Tid til kaffe"));

        QProcess kronu;
        kronu.setProcessChannelMode(QProcess::ForwardedChannels);
        kronu.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(kronu.waitForStarted());

        QString window = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QVERIFY2(!window.isEmpty(), "the main window did not appear");
        QTest::qWait(1500);
        window = XvfbSession::waitForWindow(QStringLiteral("Kronu"));

        const QPoint origin = windowGeometry(window).topLeft();
        QCOMPARE(windowGeometry(window).size(), QSize(200, 200));
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        shot.save(testHome() + "/firstlight.png");
        for (const Expected &e : firstStart) {
            const QRgb seen = shot.pixel(origin + e.at) & 0xFFFFFF;
            QVERIFY2(seen == (e.color & 0xFFFFFF),
                     qPrintable(QStringLiteral("%1: #%2").arg(e.what).arg(seen, 6, 16, QChar('0'))));
        }
        // See-through at the corners: what lies behind, not the button face.
        QVERIFY((shot.pixel(origin + QPoint(2, 2)) & 0xFFFFFF) != (buttonFace & 0xFFFFFF));
        QVERIFY((shot.pixel(origin + QPoint(197, 197)) & 0xFFFFFF) != (buttonFace & 0xFFFFFF));
        // The dial is white but where the hands lie, and the hour and
        // minute hands show near the centre.
        int white = 0, hands = 0, samples = 0;
        for (int deg = 0; deg < 360; deg += 2) {
            const double a = deg * M_PI / 180;
            const QPoint far = origin + centre + QPoint(int(50 * std::cos(a)), int(50 * std::sin(a)));
            const QPoint near = origin + centre + QPoint(int(15 * std::cos(a)), int(15 * std::sin(a)));
            ++samples;
            white += (shot.pixel(far) & 0xFFFFFF) == (dialColor & 0xFFFFFF);
            const QRgb n = shot.pixel(near) & 0xFFFFFF;
            hands += n == (hourColor & 0xFFFFFF) || n == (minuteColor & 0xFFFFFF);
        }
        QVERIFY2(white > samples * 9 / 10, "the dial is not white");
        QVERIFY2(hands >= 2, "no hour or minute hand near the centre");

        // Ctrl+U: the digital bar, 49 high; Ctrl+U again: the clock at its
        // height.
        XvfbSession::xdotool({"windowfocus", "--sync", window});
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+u"});
        QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(window).height(), 49, 5000);
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+u"});
        QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(window).height(), 200, 5000);

        // Ctrl+F: framed, the button face around the clock; Ctrl+F again:
        // see-through, the clock stays.
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+f"});
        QTest::qWait(1000);
        window = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QVERIFY(!window.isEmpty());
        QPoint at = windowGeometry(window).topLeft();
        QTRY_COMPARE_WITH_TIMEOUT(pixelAt(at + QPoint(2, 2)), buttonFace & 0xFFFFFF, 5000);
        XvfbSession::xdotool({"windowfocus", "--sync", window});
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+f"});
        QTest::qWait(1000);
        window = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QVERIFY(!window.isEmpty());
        at = windowGeometry(window).topLeft();
        QTRY_VERIFY_WITH_TIMEOUT(pixelAt(at + QPoint(2, 2)) != (buttonFace & 0xFFFFFF), 5000);
        const QImage seeThrough = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        seeThrough.save(testHome() + "/seethrough.png");
        QCOMPARE(seeThrough.pixel(at + QPoint(100, 4)) & 0xFFFFFF, qRgb(0xC0, 0xC0, 0xC0) & 0xFFFFFF);
        int dial = 0;
        for (const QPoint p : {QPoint(100, 50), QPoint(100, 150), QPoint(50, 100), QPoint(150, 100)})
            dial += (seeThrough.pixel(at + p) & 0xFFFFFF) == (dialColor & 0xFFFFFF);
        QVERIFY2(dial >= 3, "the dial is gone");

        // At the alarm's minute its window shows, and the files of an alarm
        // of one date are gone.
        const qint64 untilAlarm = QDateTime::currentDateTime().msecsTo(alarmAt);
        const QString alarmWindow = XvfbSession::waitForWindow(QStringLiteral("Kaffepause"), int(untilAlarm) + 20000);
        QVERIFY2(!alarmWindow.isEmpty(), "the alarm window did not appear");
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(alarmFile) && !QFileInfo::exists(textFile), 10000);

        XvfbSession::xdotool({"windowfocus", "--sync", window});
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+q"});
        QVERIFY2(kronu.waitForFinished(10000), "Ctrl+Q did not end the program");
        QCOMPARE(kronu.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kronu.exitCode(), 0);

        QStringList users = QDir(data()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(users.size(), 1);
        const QString user = data() + '/' + users.first();
        for (const char *sub : {"Kalender", "Alarmer", "Alarmtekster", "Egenskaber", "Egenskaber/GemHent"})
            QVERIFY2(QFileInfo(user + '/' + sub).isDir(), sub);
        QVERIFY(!QFileInfo::exists(data() + "/Struktur"));
        QVERIFY(!QFileInfo::exists(data() + "/Alarmlydfiler"));
        // The files written at close.
        for (const char *file : {"alarmform.txt", "tekstform.txt"})
            QVERIFY2(QFileInfo(user + "/Egenskaber/" + file).isFile(), file);
        // The settings of a first start: the style, full volume, the
        // calendar text on, the properties window never shown.
        const QByteArray settings = readFile(user + "/Egenskaber/design.txt");
        const QList<QByteArray> lines = settings.split('\n');
        QCOMPARE(lines.size(), 20);
        QVERIFY(settings.endsWith("\r\n"));
        QCOMPARE(lines.at(0), QByteArray("Iceberg Classico\r"));
        QCOMPARE(lines.at(4), QByteArray("28\r"));
        QCOMPARE(lines.at(6), QByteArray("0\r"));
        QCOMPARE(lines.at(13), QByteArray("1\r"));
        // The properties window never shown: where its first show will
        // centre it on the screen.
        const QRect properties(lines.at(16).trimmed().toInt(), lines.at(15).trimmed().toInt(),
                               lines.at(17).trimmed().toInt(), lines.at(18).trimmed().toInt());
        const QPoint off = properties.center() - QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2(off.manhattanLength() <= 2, qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));
        // The clock's design as it was left: see-through, round.
        const QStringList design = TextFile::read(user + "/Egenskaber/egenskaber.txt").value_or(QStringList());
        QCOMPARE(design.size(), 23);
        QCOMPARE(design.mid(17), QStringList({"200", "200", "1", "1", "1", "200"}));
    }

    // A design chosen from the popup menu is the one the next start shows.
    void aDesignFromTheMenuSurvivesARestart()
    {
        QDir(data()).removeRecursively();
        QProcess kronu;
        kronu.setProcessChannelMode(QProcess::ForwardedChannels);
        kronu.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(kronu.waitForStarted());
        QString window = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QVERIFY2(!window.isEmpty(), "the main window did not appear");
        QTest::qWait(1500);
        window = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QCOMPARE(windowGeometry(window).size(), QSize(200, 200));

        // Popup menu on the clock, "Ur designs", "Bananen" (the fourth).
        XvfbSession::xdotool({"mousemove", "--window", window, "100", "100"});
        XvfbSession::xdotool({"click", "3"});
        QTest::qWait(500);
        for (const char *key : {"Down", "Down", "Right", "Down", "Down", "Down", "Return"}) {
            XvfbSession::xdotool({"key", key});
            QTest::qWait(150);
        }
        QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(window).size(), QSize(200, 600), 5000);

        XvfbSession::xdotool({"windowfocus", "--sync", window});
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+q"});
        QVERIFY2(kronu.waitForFinished(10000), "Ctrl+Q did not end the program");
        const QString egenskaber = userFolder() + "/Egenskaber/egenskaber.txt";
        const QStringList design = TextFile::read(egenskaber).value_or(QStringList());
        QCOMPARE(design.size(), 23);
        QCOMPARE(design.mid(0, 15), QStringList({"1", "8", "16", "3", "7", "5", "3", "#0F0000", "#C0C0C0", "#FFFF00",
                                                 "#FFFF00", "#000080", "#00DD00", "#00EE00", "#00FF00"}));
        QCOMPARE(design.mid(17), QStringList({"200", "600", "1", "0", "1", "600"}));

        // The second start, without "look.txt": the same window.
        QVERIFY(!QFileInfo::exists(userFolder() + "/Egenskaber/look.txt"));
        kronu.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(kronu.waitForStarted());
        window = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QVERIFY(!window.isEmpty());
        QTest::qWait(1500);
        window = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QCOMPARE(windowGeometry(window).size(), QSize(200, 600));
        XvfbSession::xdotool({"windowfocus", "--sync", window});
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+q"});
        QVERIFY2(kronu.waitForFinished(10000), "Ctrl+Q did not end the program");
        QCOMPARE(kronu.exitCode(), 0);
    }
};

KRONU_XVFB_TEST_MAIN(TestFirstLight, BareServer)

#include "tst_firstlight.moc"
