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

// Where the clock of the first start stands, relative to the main window's
// client area (380 x 427, the clock filling it: centre (190, 213)). The
// default design: silver ring, white dial, the second hand drawn last
// through the centre, button-face background.
struct Expected
{
    const char *what;
    QPoint at;
    QRgb color;
};
const Expected firstStart[] = {
    {"background", {2, 2}, qRgb(240, 240, 240)},
    {"ring at the top", {190, 4}, qRgb(0xC0, 0xC0, 0xC0)},
    {"ring at the left", {4, 213}, qRgb(0xC0, 0xC0, 0xC0)},
    {"second hand over the centre", {190, 213}, qRgb(0xA0, 0xA0, 0xA4)},
};
const QRgb dialColor = qRgb(255, 255, 255);
const QRgb hourMinuteColor = qRgb(0x80, 0x80, 0x80);
const QPoint centre(190, 213);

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

        const QPoint origin = windowGeometry(window).topLeft();
        QCOMPARE(windowGeometry(window).height(), 427);
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        shot.save(testHome() + "/firstlight.png");
        for (const Expected &e : firstStart) {
            const QRgb seen = shot.pixel(origin + e.at) & 0xFFFFFF;
            QVERIFY2(seen == (e.color & 0xFFFFFF),
                     qPrintable(QStringLiteral("%1: #%2").arg(e.what).arg(seen, 6, 16, QChar('0'))));
        }
        // The dial is white but where the hands lie, and the hour and
        // minute hands show near the centre.
        int white = 0, hands = 0, samples = 0;
        for (int deg = 0; deg < 360; deg += 2) {
            const double a = deg * M_PI / 180;
            const QPoint far = origin + centre + QPoint(int(120 * std::cos(a)), int(120 * std::sin(a)));
            const QPoint near = origin + centre + QPoint(int(30 * std::cos(a)), int(30 * std::sin(a)));
            ++samples;
            white += (shot.pixel(far) & 0xFFFFFF) == (dialColor & 0xFFFFFF);
            hands += (shot.pixel(near) & 0xFFFFFF) == (hourMinuteColor & 0xFFFFFF);
        }
        QVERIFY2(white > samples * 9 / 10, "the dial is not white");
        QVERIFY2(hands >= 2, "no hour or minute hand near the centre");

        // Ctrl+U: the digital bar, 49 high; Ctrl+U again: the clock at its
        // height.
        XvfbSession::xdotool({"windowfocus", "--sync", window});
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+u"});
        QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(window).height(), 49, 5000);
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+u"});
        QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(window).height(), 427, 5000);

        // Ctrl+F: frameless and see-through; the button face around the
        // clock shows what lies behind the window, the clock stays.
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+f"});
        QTest::qWait(1000);
        const QString frameless = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QVERIFY(!frameless.isEmpty());
        const QPoint at = windowGeometry(frameless).topLeft();
        QTRY_VERIFY_WITH_TIMEOUT((QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixel(at + QPoint(2, 2))
                                  & 0xFFFFFF)
                                     != (qRgb(240, 240, 240) & 0xFFFFFF),
                                 5000);
        const QImage seeThrough = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        seeThrough.save(testHome() + "/seethrough.png");
        QCOMPARE(seeThrough.pixel(at + QPoint(190, 4)) & 0xFFFFFF, qRgb(0xC0, 0xC0, 0xC0) & 0xFFFFFF);
        int dial = 0;
        for (const QPoint p : {QPoint(190, 100), QPoint(190, 326), QPoint(77, 213), QPoint(303, 213)})
            dial += (seeThrough.pixel(at + p) & 0xFFFFFF) == (dialColor & 0xFFFFFF);
        QVERIFY2(dial >= 3, "the dial is gone");
        window = frameless;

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
        QCOMPARE(lines.at(15), QByteArray("0\r"));
        QCOMPARE(lines.at(16), QByteArray("0\r"));
    }
};

int main(int argc, char **argv)
{
    TestEnvironment environment;
    XvfbSession xvfb;
    if (!xvfb.start()) {
        qWarning("Xvfb could not start; tools/test installs it (package xvfb).");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestFirstLight tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_firstlight.moc"
