#include "testsupport.h"

#include "e2e/xvfbsession.h"

#include "platform/datafolder.h"
#include "platform/textfiles.h"
#include "platform/windowgeometry.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <climits>

// The real program under a real window manager (openbox), whose frames the
// windows' saved places must take into account. The server's screen is
// 1600 x 1200 and openbox reserves nothing of it.
namespace {

const QRect screen(0, 0, 1600, 1200);

// Openbox's title bar is about this high.
const int titleBarHeight = 30;

// Where the information window's button "Åben urllisten" lies in its client
// area, with the window's own fonts and the tool bar's fixed widths.
const QPoint urlListButton(732, 12);

QString key(const QString &window, const QString &keys)
{
    XvfbSession::xdotool({"windowactivate", "--sync", window});
    return XvfbSession::xdotool({"key", "--clearmodifiers", keys});
}

// The window that the keys open, pressed again where it does not come: a
// key given to a clock that has just come up can go before the clock has
// taken the focus from the window manager, and the help book's first
// showing loads Qt WebEngine, which a machine busy with the other tests
// makes slow. Only for keys that a second press leaves as one.
QString keyOpens(const QString &window, const QString &keys, const QString &title)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        key(window, keys);
        if (const QString opened = XvfbSession::waitForWindow(title, 15000); !opened.isEmpty())
            return opened;
    }
    return {};
}

const QRgb buttonFace = qRgb(240, 240, 240);

QRgb pixelAt(const QPoint &p)
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixel(p) & 0xFFFFFF;
}

// The lines 1-15 of the predefined designs "Bananen" and "Luppen".
const QStringList bananen{"1",       "8",       "16",      "3",       "7",       "5",       "3",      "#0F0000",
                          "#C0C0C0", "#FFFF00", "#FFFF00", "#000080", "#00DD00", "#00EE00", "#00FF00"};
const QStringList luppen{"10",      "20",      "16",      "2",       "5",       "3",       "2",      "#0F0000",
                         "#FFEE12", "#0F0000", "#0F0000", "#FFFFEE", "#FFFFDD", "#FFFFCC", "#FFFFAA"};

} // namespace

class TestWindowManager : public QObject
{
    Q_OBJECT

    QProcess kronu;

    QString userFolder() const
    {
        const QString data = testHome() + "/Kronumappe";
        const QString user = DataFolder::safeFolderName(DataFolder::loginName());
        return user.isEmpty() ? data : data + '/' + user;
    }
    QString settings(const QString &name) const { return userFolder() + "/Egenskaber/" + name; }
    QString egenskaber() const { return settings("egenskaber.txt"); }

    // A user who has run the clock before: a settings file with the
    // properties window at (top, left), the document viewer shown at start.
    void writeSettings(int top, int left)
    {
        QVERIFY(QDir().mkpath(userFolder() + "/Egenskaber"));
        QVERIFY(TextFile::write(settings("design.txt"),
                                {"Iceberg Classico", "0", "1", "0", "28", "0", "0", "Courier New", "10", "Courier New",
                                 "10", "Courier New", "10", "1", "0", QString::number(top), QString::number(left),
                                 "667", "444"}));
    }

    QString start() { return XvfbSession::startKronu(kronu); }

    bool quit(const QString &main)
    {
        key(main, "ctrl+q");
        // The program may have ended already while xdotool ran.
        if (kronu.state() != QProcess::NotRunning)
            kronu.waitForFinished(10000);
        return kronu.state() == QProcess::NotRunning && kronu.exitStatus() == QProcess::NormalExit
               && kronu.exitCode() == 0;
    }

    // The client's place of the window, once it stands still.
    static QRect settled(const QString &window)
    {
        QRect last = XvfbSession::client(window);
        for (int i = 0; i < 40; ++i) {
            QTest::qWait(50);
            const QRect now = XvfbSession::client(window);
            if (now == last && i >= 3)
                break;
            last = now;
        }
        return last;
    }

private Q_SLOTS:
    void cleanup()
    {
        if (kronu.state() != QProcess::NotRunning) {
            kronu.kill();
            kronu.waitForFinished(3000);
        }
        QDir(testHome() + "/Kronumappe").removeRecursively();
    }

    // From a fresh data folder, three runs that open neither the properties
    // window nor the help book: each opens at last where its first show in
    // a first run puts it, centred on the screen, in its real frame.
    void windowsNeverOpenedOpenWhereTheFirstShowPutsThem()
    {
        const auto open = [this](const QString &main, const char *keys, const QString &title) {
            const QString window = keyOpens(main, keys, title);
            if (window.isEmpty() || !XvfbSession::waitForFrame(window))
                return QRect();
            settled(window);
            return XvfbSession::frame(window);
        };
        QString main = start();
        QVERIFY2(!main.isEmpty(), "the main window did not appear");
        const QRect properties = open(main, "ctrl+e", QStringLiteral("Tidsvogter"));
        QVERIFY2(!properties.isNull(), "no properties window");
        // Centred, as far as the frame guessed before the window showed.
        QVERIFY((properties.center() - screen.center()).manhattanLength() <= titleBarHeight);
        main = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        const QRect help = open(main, "F1", QStringLiteral("Tidsvogter.txt"));
        QVERIFY2(!help.isNull(), "no help book");
        QVERIFY((help.center() - screen.center()).manhattanLength() <= titleBarHeight);
        QVERIFY2(quit(main), "Ctrl+Q did not end the program");

        QVERIFY(QDir(testHome() + "/Kronumappe").removeRecursively());
        for (int run = 1; run <= 3; ++run) {
            main = start();
            QVERIFY2(!main.isEmpty(), "the main window did not appear");
            QVERIFY2(quit(main), "Ctrl+Q did not end the program");
        }
        main = start();
        QVERIFY2(!main.isEmpty(), "the main window did not appear");
        QCOMPARE(open(main, "ctrl+e", QStringLiteral("Tidsvogter")), properties);
        main = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QCOMPARE(open(main, "F1", QStringLiteral("Tidsvogter.txt")), help);
        QVERIFY2(quit(main), "Ctrl+Q did not end the program");
    }

    // The information window and the url window opened, left alone and
    // closed, three runs: their files are what they were, byte for byte.
    // Then the information window moved: written at its new place.
    void savedWindowsComeBackWhereTheyWere()
    {
        writeSettings(100, 100);
        const QMap<QString, QByteArray> saved{
            {"information.txt", "60\r\n40\r\n810\r\n700\r\n250\r\n"},
            {"urlboks.txt", "453\r\n363\r\n"},
            {"alarmform.txt", "300\r\n500\r\n375\r\n291\r\n"},
            {"tekstform.txt", "420\r\n900\r\n550\r\n324\r\n"},
        };
        for (auto it = saved.begin(); it != saved.end(); ++it)
            QVERIFY(writeFile(settings(it.key()), it.value()));

        for (int run = 1; run <= 4; ++run) {
            const QString main = start();
            QVERIFY2(!main.isEmpty(), "the main window did not appear");
            const QString info = keyOpens(main, "F1", QStringLiteral("Tidsvogter.txt"));
            QVERIFY2(!info.isEmpty(), "the information window did not appear");
            QVERIFY(XvfbSession::waitForFrame(info));
            QCOMPARE(XvfbSession::frame(info), QRect(40, 60, 810, 700));

            const QPoint button = settled(info).topLeft() + urlListButton;
            XvfbSession::xdotool({"mousemove", "--sync", QString::number(button.x()), QString::number(button.y())});
            XvfbSession::xdotool({"click", "1"});
            const QString url = XvfbSession::waitForWindow(QStringLiteral("Urlboks"));
            QVERIFY2(!url.isEmpty(), "the url window did not appear");
            QVERIFY(XvfbSession::waitForFrame(url));
            QTRY_COMPARE_WITH_TIMEOUT(XvfbSession::frame(url).size(), QSize(453, 363), 5000);

            QRect moved;
            if (run == 4) {
                XvfbSession::xdotool({"windowmove", "--sync", info, "300", "200"});
                QTRY_VERIFY_WITH_TIMEOUT(XvfbSession::client(info).topLeft() != QPoint(41, 80), 5000);
                settled(info);
                moved = XvfbSession::frame(info);
            }
            QVERIFY2(quit(main), "Ctrl+Q did not end the program");

            if (run < 4) {
                for (auto it = saved.begin(); it != saved.end(); ++it)
                    QVERIFY2(readFile(settings(it.key())) == it.value(),
                             qPrintable(QStringLiteral("run %1, %2: %3")
                                            .arg(run)
                                            .arg(it.key(), QString::fromLatin1(readFile(settings(it.key()))))));
            } else {
                const QList<QByteArray> v = readFile(settings("information.txt")).split('\n');
                QCOMPARE(v.value(0).trimmed().toInt(), moved.top());
                QCOMPARE(v.value(1).trimmed().toInt(), moved.left());
                QCOMPARE(v.value(2).trimmed().toInt(), 810);
                QCOMPARE(v.value(3).trimmed().toInt(), 700);
            }
        }
    }

    // The help window opened with F1 and closed by its close box many times,
    // at once when it shows, after short waits and once its frame is told,
    // then Ctrl+Q: the file holds the window's place and size as it opened
    // (with no file of its own, centred on the screen), and the next start
    // opens it there again.
    void helpWindowOpenedAndClosedComesBack()
    {
        writeSettings(100, 100);
        const QRect centred = WindowGeometry::centred(QSize(810, 810), screen, {screen});
        const QByteArray defaults = QStringLiteral("%1\r\n%2\r\n810\r\n810\r\n250\r\n")
                                        .arg(centred.top())
                                        .arg(centred.left())
                                        .toLatin1();
        const auto shown = [] { return XvfbSession::xdotool({"search", "--onlyvisible", "--name", "^Tidsvogter.txt$"}); };
        for (int run = 1; run <= 2; ++run) {
            const QString main = start();
            QVERIFY2(!main.isEmpty(), "the main window did not appear");
            for (const int wait : {0, 0, 0, 10, 30, 100, 300, -1}) {
                key(main, "F1");
                QString info;
                QDeadlineTimer deadline(20000);
                while (info.isEmpty() && !deadline.hasExpired())
                    info = shown();
                QVERIFY2(!info.isEmpty(), "the information window did not appear");
                if (wait > 0)
                    QTest::qWait(wait);
                if (wait < 0) {
                    QVERIFY(XvfbSession::waitForFrame(info));
                    settled(info);
                    QCOMPARE(XvfbSession::frame(info), centred);
                }
                XvfbSession::closeWindow(info);
                QTRY_VERIFY_WITH_TIMEOUT(shown().isEmpty(), 5000);
            }
            QVERIFY2(quit(main), "Ctrl+Q did not end the program");
            QCOMPARE(readFile(settings("information.txt")), defaults);
        }
    }

    // Ctrl+E from a framed digital clock: the first showing of the
    // properties window takes the frame away and the clock stays where its
    // client was; Ctrl+Q writes that place and size with no frame, and the
    // next start shows the clock there and writes the same file again.
    void framelessByTheFirstPropertiesKeepsTheClientsPlace()
    {
        writeSettings(100, 100);
        QVERIFY(TextFile::write(egenskaber(), bananen + QStringList{"299", "540", "262", "74", "0", "0", "0", "600"}));
        QString main = start();
        QVERIFY2(!main.isEmpty(), "the main window did not appear");
        QVERIFY(XvfbSession::waitForFrame(main));
        const QRect client = settled(main);
        // The bar's 49 pixels in the frame of the window manager, whose
        // title bar is as high as the font at hand makes it.
        const QMargins decoration = XvfbSession::frameExtents(main).value_or(QMargins());
        QCOMPARE(XvfbSession::frame(main), QRect(299, 540, 262, 49 + decoration.top() + decoration.bottom()));
        QVERIFY2(!keyOpens(main, "ctrl+e", QStringLiteral("Tidsvogter")).isEmpty(), "no properties window");
        main = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QVERIFY(XvfbSession::waitForFrame(main, false));
        QCOMPARE(settled(main), client);
        QVERIFY2(quit(main), "Ctrl+Q did not end the program");
        const QStringList written = TextFile::read(egenskaber()).value_or(QStringList());
        QCOMPARE(written.mid(15), QStringList({QString::number(client.left()), QString::number(client.top()),
                                               QString::number(client.width()), QString::number(client.height()), "1",
                                               "0", "0", "600"}));
        const QByteArray properties = readFile(settings("design.txt"));

        main = start();
        QVERIFY2(!main.isEmpty(), "the main window did not appear at the second start");
        QVERIFY(XvfbSession::waitForFrame(main, false));
        QCOMPARE(settled(main), client);
        QVERIFY2(quit(main), "Ctrl+Q did not end the program");
        QCOMPARE(TextFile::read(egenskaber()).value_or(QStringList()), written);
        QCOMPARE(readFile(settings("design.txt")), properties);
    }

    // A frameless clock at (300, 300): the digital bar, a frame, the clock
    // and no frame again, each at the same place, the title bar on screen.
    void modeSwitchesKeepTheClockWhereItIs()
    {
        writeSettings(100, 100);
        QString main = start();
        QVERIFY2(!main.isEmpty(), "the main window did not appear");
        if (XvfbSession::waitForFrame(main, true, 3000)) {
            key(main, "ctrl+f");
            main = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
            QVERIFY(XvfbSession::waitForFrame(main, false));
        }
        XvfbSession::xdotool({"windowmove", "--sync", main, "300", "300"});
        QTRY_COMPARE_WITH_TIMEOUT(XvfbSession::client(main).topLeft(), QPoint(300, 300), 5000);
        const int height = XvfbSession::client(main).height();

        const struct
        {
            const char *step;
            bool framed;
            bool bar;
        } steps[] = {{"Ctrl+U", false, true}, {"Ctrl+F", true, true}, {"Ctrl+U", true, false}, {"Ctrl+F", false, false}};
        for (const auto &s : steps) {
            key(main, QString::fromLatin1(s.step).toLower());
            main = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
            QVERIFY2(XvfbSession::waitForFrame(main, s.framed), s.step);
            QTRY_COMPARE_WITH_TIMEOUT(XvfbSession::client(main).height(), s.bar ? 49 : height, 5000);
            const QRect client = settled(main);
            QVERIFY2(client.topLeft() == QPoint(300, 300),
                     qPrintable(QStringLiteral("%1: at %2, %3").arg(s.step).arg(client.left()).arg(client.top())));
            QVERIFY2(XvfbSession::frame(main).top() >= 0, s.step);
        }
        QVERIFY2(quit(main), "Ctrl+Q did not end the program");
    }

    // Places and sizes from the files that no screen holds, up to the most
    // extreme numbers a line can hold, in every geometry file and the
    // window lines of the settings and design files: every window opens on
    // the screen, no larger than it, and the files then hold that. With
    // "Rundt ur" the clock is square on the screen.
    void everyWindowOpensOnTheScreen_data()
    {
        QTest::addColumn<QList<int>>("numbers"); // left, top, width, height, panel width
        QTest::addColumn<bool>("round");
        QTest::newRow("far off every screen") << QList<int>{-30000, 30000, 375, 291, 250} << false;
        QTest::newRow("INT_MIN") << QList<int>{INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN} << false;
        QTest::newRow("INT_MAX") << QList<int>{INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX} << false;
        QTest::newRow("INT_MAX wide, round") << QList<int>{100, 100, INT_MAX, 300, 250} << true;
    }
    void everyWindowOpensOnTheScreen()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(bool, round);
        QStringList n;
        for (const int v : numbers)
            n << QString::number(v);
        writeSettings(numbers[1], numbers[0]);
        for (const char *file : {"alarmform.txt", "tekstform.txt"})
            QVERIFY(TextFile::write(settings(file), {n[1], n[0], n[2], n[3]}));
        QVERIFY(TextFile::write(settings("information.txt"), {n[1], n[0], n[2], n[3], n[4]}));
        QVERIFY(TextFile::write(settings("urlboks.txt"), {n[2], n[3]}));
        QVERIFY(TextFile::write(egenskaber(),
                                bananen + QStringList{n[0], n[1], n[2], n[3], "0", round ? "1" : "0", "1", n[3]}));
        const QString main = start();
        QVERIFY2(!main.isEmpty(), "the main window did not appear");
        QVERIFY2(!keyOpens(main, "F1", QStringLiteral("Tidsvogter.txt")).isEmpty(), "no information window");
        key(main, "ctrl+e");
        const QString properties = XvfbSession::waitForWindow(QStringLiteral("Tidsvogter"));
        QVERIFY2(!properties.isEmpty(), "the properties window did not appear");
        QVERIFY(XvfbSession::waitForFrame(properties));

        const QStringList windows = XvfbSession::xdotool({"search", "--onlyvisible", "--pid",
                                                          QString::number(kronu.processId())})
                                        .split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(windows.size() >= 4);
        for (const QString &w : windows) {
            settled(w);
            const QRect r = XvfbSession::frame(w);
            QVERIFY2(screen.contains(r),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                    .arg(XvfbSession::xdotool({"getwindowname", w}))
                                    .arg(r.left())
                                    .arg(r.top())
                                    .arg(r.width())
                                    .arg(r.height())));
        }
        const QRect clock = settled(main);
        if (round)
            QVERIFY2(clock.width() == clock.height(),
                     qPrintable(QStringLiteral("client %1x%2").arg(clock.width()).arg(clock.height())));
        const QRect clockFrame = XvfbSession::frame(main);
        QVERIFY2(quit(main), "Ctrl+Q did not end the program");

        for (const char *file : {"alarmform.txt", "tekstform.txt", "information.txt"}) {
            const QList<int> v = WindowGeometry::readIntegers(settings(file), 4).value_or(QList<int>{0, 0, 0, 0});
            QVERIFY2(screen.contains(QRect(v[1], v[0], v[2], v[3])), file);
        }
        const QList<int> url = WindowGeometry::readIntegers(settings("urlboks.txt"), 2).value_or(QList<int>{0, 0});
        QVERIFY(url[0] > 0 && url[0] <= screen.width() && url[1] > 0 && url[1] <= screen.height());
        const QStringList design = TextFile::read(settings("design.txt")).value_or(QStringList());
        QVERIFY(screen.contains(QPoint(design.value(16).toInt(), design.value(15).toInt())));
        const QStringList clockLines = TextFile::read(egenskaber()).value_or(QStringList());
        const QRect saved(clockLines.value(15).toInt(), clockLines.value(16).toInt(), clockLines.value(17).toInt(),
                          clockLines.value(18).toInt());
        QVERIFY(screen.contains(saved));
        if (round)
            QCOMPARE(saved, clockFrame);
    }

    // A framed design in "egenskaber.txt" at start: the frame at the saved
    // place and as wide as saved, the client as high as the design's
    // steps make it (the remembered height, the 49-pixel bar, or square),
    // kept once the window manager has told its frame; the close writes
    // that, and two starts more bring back the same file.
    void framedDesignAtStartKeepsItsHeight_data()
    {
        QTest::addColumn<QStringList>("design");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("round");
        QTest::addColumn<bool>("analog");
        QTest::addColumn<int>("clientHeight"); // 0: as wide as the client
        QTest::newRow("Bananen, framed") << bananen << 200 << 650 << false << true << 600;
        QTest::newRow("digital bar, framed") << bananen << 200 << 650 << false << false << 49;
        QTest::newRow("round, framed, line 19 higher") << luppen << 250 << 350 << true << true << 0;
    }
    void framedDesignAtStartKeepsItsHeight()
    {
        QFETCH(QStringList, design);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, round);
        QFETCH(bool, analog);
        QFETCH(int, clientHeight);
        QVERIFY(QDir().mkpath(userFolder() + "/Egenskaber"));
        QVERIFY(TextFile::write(egenskaber(), design + QStringList{"300", "200", QString::number(width),
                                                                   QString::number(height), "0", round ? "1" : "0",
                                                                   analog ? "1" : "0", "600"}));
        QStringList written;
        for (int run = 1; run <= 3; ++run) {
            const QString main = start();
            QVERIFY2(!main.isEmpty(), "the main window did not appear");
            QVERIFY2(XvfbSession::waitForFrame(main), "no frame");
            const QRect client = settled(main);
            const QRect frame = XvfbSession::frame(main);
            const QString seen = QStringLiteral("run %1: client %2,%3 %4x%5, frame %6,%7 %8x%9")
                                     .arg(run)
                                     .arg(client.left())
                                     .arg(client.top())
                                     .arg(client.width())
                                     .arg(client.height())
                                     .arg(frame.left())
                                     .arg(frame.top())
                                     .arg(frame.width())
                                     .arg(frame.height());
            QVERIFY2(client.height() == (clientHeight ? clientHeight : client.width()), qPrintable(seen));
            QVERIFY2(frame.topLeft() == QPoint(300, 200), qPrintable(seen));
            QVERIFY2(frame.width() == width, qPrintable(seen));
            QVERIFY2(quit(main), "Ctrl+Q did not end the program");

            const QStringList lines = TextFile::read(egenskaber()).value_or(QStringList());
            QCOMPARE(lines.size(), 23);
            QCOMPARE(lines.mid(0, 15), design);
            QCOMPARE(lines.mid(15, 4), QStringList({"300", "200", QString::number(width),
                                                    QString::number(frame.height())}));
            QCOMPARE(lines.mid(19, 3), QStringList({"0", round ? "1" : "0", analog ? "1" : "0"}));
            if (run > 1)
                QCOMPARE(lines, written);
            written = lines;
        }
    }

    // A framed round clock one pixel wide in its settings file opens at its
    // least size, square; the window manager, asked for a window of one
    // pixel, keeps it there too; the close writes no smaller a window.
    void theClockKeepsItsLeastSizeUnderTheWindowManager()
    {
        writeSettings(100, 100);
        // "Normal ur": its least is 2 x (10 + 1 + 16 + 8) pixels.
        const int least = 70;
        QVERIFY(TextFile::write(egenskaber(), QStringList{"10", "1", "16", "2", "4", "3", "2", "#0F0000", "#C0C0C0",
                                                          "#FFFFFF", "#FFFFFF", "#000000", "#909090", "#A0A0A0",
                                                          "#C0C0C0", "300", "300", "1", "1", "0", "1", "1", "1"}));
        const QString main = start();
        QVERIFY2(!main.isEmpty(), "the main window did not appear");
        QVERIFY(XvfbSession::waitForFrame(main));
        QRect client = settled(main);
        QVERIFY2(client.width() >= least && client.height() == client.width(),
                 qPrintable(QStringLiteral("%1 x %2").arg(client.width()).arg(client.height())));
        XvfbSession::xdotool({"windowsize", main, "1", "1"});
        QTest::qWait(300);
        client = settled(main);
        QVERIFY2(client.width() >= least && client.height() >= least,
                 qPrintable(QStringLiteral("%1 x %2").arg(client.width()).arg(client.height())));
        QVERIFY2(quit(main), "Ctrl+Q did not end the program");
        const QStringList design = TextFile::read(egenskaber()).value_or(QStringList());
        QVERIFY(design.value(17).toInt() > least && design.value(18).toInt() > least);
    }

    // The first start: "Normal ur", frameless, 200 x 200 and see-through;
    // "Bananen" from the popup menu: 200 x 600; Ctrl+Q keeps it in
    // "egenskaber.txt", and the next start shows it again.
    void bananenFromTheMenuSurvivesARestart()
    {
        QString main = start();
        QVERIFY2(!main.isEmpty(), "the main window did not appear");
        QVERIFY2(XvfbSession::waitForFrame(main, false), "a frame on the see-through clock");
        QRect client = settled(main);
        QCOMPARE(client.size(), QSize(200, 200));
        QTRY_VERIFY_WITH_TIMEOUT(pixelAt(client.topLeft() + QPoint(100, 4)) == (qRgb(0xC0, 0xC0, 0xC0) & 0xFFFFFF),
                                 5000);
        QVERIFY(pixelAt(client.topLeft() + QPoint(2, 2)) != (buttonFace & 0xFFFFFF));
        QVERIFY(pixelAt(client.topLeft() + QPoint(197, 197)) != (buttonFace & 0xFFFFFF));

        // Popup menu on the clock, "Ur designs", "Bananen" (the fourth).
        XvfbSession::xdotool({"mousemove", "--window", main, "100", "100"});
        XvfbSession::xdotool({"click", "3"});
        QTest::qWait(500);
        for (const char *k : {"Down", "Down", "Right", "Down", "Down", "Down", "Return"}) {
            XvfbSession::xdotool({"key", k});
            QTest::qWait(150);
        }
        main = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QTRY_COMPARE_WITH_TIMEOUT(XvfbSession::client(main).size(), QSize(200, 600), 5000);
        QVERIFY(XvfbSession::waitForFrame(main, false));
        QCOMPARE(settled(main).size(), QSize(200, 600));
        QVERIFY2(quit(main), "Ctrl+Q did not end the program");

        const QStringList design = TextFile::read(egenskaber()).value_or(QStringList());
        QCOMPARE(design.size(), 23);
        QCOMPARE(design.mid(0, 15), bananen);
        QCOMPARE(design.mid(17), QStringList({"200", "600", "1", "0", "1", "600"}));

        QVERIFY(!QFileInfo::exists(userFolder() + "/Egenskaber/look.txt"));
        main = start();
        QVERIFY2(!main.isEmpty(), "the main window did not appear at the second start");
        QVERIFY(XvfbSession::waitForFrame(main, false));
        QCOMPARE(settled(main).size(), QSize(200, 600));
        QVERIFY2(quit(main), "Ctrl+Q did not end the program");
    }
};

KRONU_XVFB_TEST_MAIN(TestWindowManager, WindowManager)

#include "tst_windowmanager.moc"
