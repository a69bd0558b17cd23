#include "testsupport.h"

#include "e2e/xvfbsession.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <array>
#include <cmath>
#include <optional>

// The see-through clock under a window manager, read from the screen: a
// new design or colour is drawn whole as soon as it is chosen, also where
// the window's shape grows, without waiting for the hands to sweep it.
namespace {

// How soon a change must be on the screen.
constexpr int promptly = 200;

// One colour at one place of the 200 x 200 clock (centre (100, 100)).
struct Sample
{
    const char *what;
    QPoint at;
    QRgb color;
};

// Places on the dial at radius r, beyond the hands' tips and inside the
// ticks' ring: halfway between two minute ticks, every fifth.
QList<QPoint> dialRing(int r)
{
    QList<QPoint> points;
    for (int m = 0; m < 60; m += 5) {
        const double a = (m * 6 + 3) * M_PI / 180;
        points << QPoint(100 + int(std::lround(r * std::cos(a))), 100 - int(std::lround(r * std::sin(a))));
    }
    return points;
}

// A predefined design: its place in the menu "Ur designs", the colours of
// its frame, middle ring and dial, its ticks, and where they lie. The
// quarter-hour tick at 12 o'clock runs from the dial's edge 16 pixels
// towards the centre, beyond the longest hand.
struct Design
{
    int menu; // 1 to 8
    QList<Sample> samples;
    int dialRadius; // between the hands' tips and the ticks
    QRgb dial;
};

const Design normalUr{1,
                      {{"frame", {100, 4}, qRgb(0xC0, 0xC0, 0xC0)},
                       {"frame at the left", {4, 100}, qRgb(0xC0, 0xC0, 0xC0)},
                       {"tick at 12", {100, 20}, qRgb(0, 0, 0)},
                       {"tick at 6", {100, 180}, qRgb(0, 0, 0)}},
                      80,
                      qRgb(0xFF, 0xFF, 0xFF)};
const Design blomsten{5,
                      {{"frame", {100, 4}, qRgb(0x00, 0xFF, 0x00)},
                       {"middle ring", {100, 22}, qRgb(0xFF, 0x85, 0x0A)},
                       {"middle ring at the right", {178, 100}, qRgb(0xFF, 0x85, 0x0A)},
                       {"tick at 12", {100, 40}, qRgb(0x80, 0x00, 0x00)},
                       {"tick at 6", {100, 160}, qRgb(0x80, 0x00, 0x00)}},
                      56,
                      qRgb(0xFF, 0xFC, 0x1B)};
const Design solen{7,
                   {{"frame and middle ring", {100, 15}, qRgb(0x00, 0x00, 0xFF)},
                    {"frame and middle ring at the left", {15, 100}, qRgb(0x00, 0x00, 0xFF)},
                    {"tick at 12", {100, 40}, qRgb(0xBB, 0xDD, 0x00)},
                    {"tick at 6", {100, 160}, qRgb(0xBB, 0xDD, 0x00)}},
                   60,
                   qRgb(0xFF, 0xEE, 0x44)};
const Design aeblet{8,
                    {{"frame", {100, 4}, qRgb(0xFF, 0x00, 0x00)},
                     {"middle ring", {100, 22}, qRgb(0xFF, 0x85, 0x0A)},
                     {"middle ring at the right", {178, 100}, qRgb(0xFF, 0x85, 0x0A)},
                     {"tick at 12", {100, 40}, qRgb(0x80, 0x00, 0x00)},
                     {"tick at 6", {100, 160}, qRgb(0x80, 0x00, 0x00)}},
                    56,
                    qRgb(0xFF, 0x00, 0x00)};

// The see-through designs, by their place in the menu.
constexpr int gennemsigtigtUr = 2;
constexpr int luppen = 6;

QImage grab(const QRect &client)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, client.x(), client.y(), client.width(), client.height())
        .toImage();
}

QString hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QChar(u'0')).toUpper();
}

// The samples that are not on the screen: empty when all of them are.
QStringList notShown(const QImage &shot, const QList<Sample> &samples)
{
    QStringList wrong;
    for (const Sample &s : samples) {
        const QRgb seen = shot.pixel(s.at) & 0xFFFFFF;
        if (seen != (s.color & 0xFFFFFF))
            wrong << QStringLiteral("%1 (%2, %3) %4 instead of %5")
                         .arg(s.what)
                         .arg(s.at.x())
                         .arg(s.at.y())
                         .arg(hex(seen), hex(s.color));
    }
    return wrong;
}

// What of the design is not on the screen: empty when all of it is.
QStringList missing(const QImage &shot, const Design &d)
{
    QStringList wrong = notShown(shot, d.samples);
    int dial = 0;
    const QList<QPoint> places = dialRing(d.dialRadius);
    for (const QPoint &p : places)
        dial += (shot.pixel(p) & 0xFFFFFF) == (d.dial & 0xFFFFFF);
    if (dial < places.size())
        wrong << QStringLiteral("dial %1 in %2 of %3 places").arg(hex(d.dial)).arg(dial).arg(places.size());
    return wrong;
}

// A predefined design as its window shows it: the window's size and the
// colours of its frame, middle ring, dial and ticks (nothing for a part in
// the button face, which the window's shape cuts away). The frame is an
// ellipse filling the window, the middle ring an ellipse inside it, the
// dial a circle inside that.
struct Look
{
    const char *name;
    int menu; // 1 to 8
    QSize size;
    int frameWidth;
    int gap; // between the frame and the dial
    std::optional<QRgb> frame, ring, dial;
    QRgb ticks;
};

const std::array<Look, 8> looks{{
    {"Normal ur", 1, {200, 200}, 10, 1, qRgb(0xC0, 0xC0, 0xC0), qRgb(0xFF, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF),
     qRgb(0, 0, 0)},
    {"Gennemsigtigt ur", 2, {200, 200}, 0, 20, {}, {}, {}, qRgb(0xFF, 0xFF, 0xF0)},
    {"Øjet", 3, {300, 200}, 1, 8, qRgb(0xFF, 0xFB, 0xF0), qRgb(0xFF, 0xFB, 0xF0), qRgb(0x44, 0x44, 0xFF),
     qRgb(0xFF, 0xFF, 0xFF)},
    {"Bananen", 4, {200, 600}, 1, 8, qRgb(0xC0, 0xC0, 0xC0), qRgb(0xFF, 0xFF, 0), qRgb(0xFF, 0xFF, 0),
     qRgb(0, 0, 0x80)},
    {"Blomsten", 5, {200, 200}, 10, 24, qRgb(0, 0xFF, 0), qRgb(0xFF, 0x85, 0x0A), qRgb(0xFF, 0xFC, 0x1B),
     qRgb(0x80, 0, 0)},
    {"Luppen", 6, {200, 200}, 10, 20, qRgb(0xFF, 0xEE, 0x12), {}, {}, qRgb(0xFF, 0xFF, 0xEE)},
    {"Solen", 7, {200, 200}, 1, 30, qRgb(0, 0, 0xFF), qRgb(0, 0, 0xFF), qRgb(0xFF, 0xEE, 0x44), qRgb(0xBB, 0xDD, 0)},
    {"Æblet", 8, {200, 200}, 10, 24, qRgb(0xFF, 0, 0), qRgb(0xFF, 0x85, 0x0A), qRgb(0xFF, 0, 0), qRgb(0x80, 0, 0)},
}};

// Where a look shows which colour: the frame and the middle ring at the
// four sides where they are wide enough to hit, the dial on a ring between
// the hands' tips and the hour ticks, away from every tick, and the four
// quarter-hour ticks halfway along.
QList<Sample> samples(const Look &look)
{
    const int w = look.size.width(), h = look.size.height();
    const QPoint c(w / 2, h / 2);
    const int r1 = qMin(w, h) / 2 - look.frameWidth - look.gap; // the dial's radius
    QList<Sample> list;
    const auto sides = [&](const char *what, QRgb color, int across, int down) {
        list << Sample{what, {c.x(), down}, color} << Sample{what, {c.x(), h - 1 - down}, color}
             << Sample{what, {across, c.y()}, color} << Sample{what, {w - 1 - across, c.y()}, color};
    };
    if (look.frame && look.frameWidth >= 6)
        sides("frame", *look.frame, look.frameWidth / 2, look.frameWidth / 2);
    // The middle ring lies between the frame's inner outline and the dial.
    const int ringAcross = c.x() - r1 - look.frameWidth, ringDown = c.y() - r1 - look.frameWidth;
    if (look.ring && qMin(ringAcross, ringDown) >= 6)
        sides("middle ring", *look.ring, (look.frameWidth + c.x() - r1) / 2, (look.frameWidth + c.y() - r1) / 2);
    if (look.dial) {
        const int r = r1 - 10;
        for (int a = 15; a < 360; a += 30) {
            const double v = a * M_PI / 180;
            const QPoint at(int(std::lround(r * std::cos(v))), -int(std::lround(r * std::sin(v))));
            list << Sample{"dial", c + at, *look.dial};
        }
    }
    const int t = r1 - 8;
    list << Sample{"tick at 12", c - QPoint(0, t), look.ticks} << Sample{"tick at 6", c + QPoint(0, t), look.ticks}
         << Sample{"tick at 3", c + QPoint(t, 0), look.ticks} << Sample{"tick at 9", c - QPoint(t, 0), look.ticks};
    return list;
}

// The window's corners, outside the frame.
const QList<QPoint> corners{{2, 2}, {197, 2}, {2, 197}, {197, 197}};

} // namespace

Q_DECLARE_METATYPE(Design)

class TestSeeThrough : public QObject
{
    Q_OBJECT

    QProcess kronu;
    QString main;
    int m_look = -1; // the look last chosen by everyDesignAfterEveryOther

    static void key(const QString &window, const QString &keys)
    {
        XvfbSession::xdotool({"windowactivate", "--sync", window});
        XvfbSession::xdotool({"key", "--clearmodifiers", keys});
    }

    // Design k of the popup menu's "Ur designs", chosen with the keys; the
    // menu opens on the clock's centre, which every design paints (in the
    // 200 x 200 window unless told). The clock starts as the last key goes.
    void chooseDesign(int k, QElapsedTimer *clock = nullptr, QPoint centre = {100, 100})
    {
        XvfbSession::xdotool(
            {"mousemove", "--window", main, QString::number(centre.x()), QString::number(centre.y())});
        XvfbSession::xdotool({"click", "3"});
        QTest::qWait(400);
        QStringList keys{"Down", "Down", "Right"};
        for (int i = 1; i < k; ++i)
            keys << "Down";
        for (const QString &step : keys) {
            XvfbSession::xdotool({"key", step});
            QTest::qWait(100);
        }
        if (clock)
            clock->start();
        XvfbSession::xdotool({"key", "Return"});
    }

    // Waits until the check finds nothing missing on the screen; what was
    // missing when it gave up, and how long after the clock's start.
    static QStringList waitFor(const QRect &client, const std::function<QStringList(const QImage &)> &check,
                               const QElapsedTimer &clock, qint64 *took)
    {
        QStringList wrong;
        do {
            wrong = check(grab(client));
            if (wrong.isEmpty())
                break;
            QTest::qWait(10);
        } while (clock.elapsed() < 5000);
        *took = clock.elapsed();
        return wrong;
    }

private Q_SLOTS:
    void initTestCase()
    {
        kronu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kronu.setStandardOutputFile(QProcess::nullDevice());
        kronu.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(kronu.waitForStarted());
        main = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QVERIFY2(!main.isEmpty(), "the main window did not appear");
        QVERIFY2(XvfbSession::waitForFrame(main, false), "a frame on the see-through clock");
        // Clear of the properties window, which opens in the screen's middle.
        XvfbSession::xdotool({"windowmove", "--sync", main, "1300", "100"});
        QTRY_COMPARE_WITH_TIMEOUT(XvfbSession::client(main).topLeft(), QPoint(1300, 100), 5000);
    }

    void cleanupTestCase()
    {
        if (kronu.state() == QProcess::NotRunning)
            return;
        key(main, "ctrl+q");
        if (!kronu.waitForFinished(10000)) {
            kronu.kill();
            kronu.waitForFinished(3000);
        }
    }

    // Each design from a see-through one: its frame, middle ring, dial and
    // ticks on the screen at once, in the window's whole shape.
    void designAfterASeeThroughOne_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<Design>("design");
        QTest::newRow("Gennemsigtigt ur, then Normal ur") << gennemsigtigtUr << normalUr;
        QTest::newRow("Luppen, then Blomsten") << luppen << blomsten;
        QTest::newRow("Gennemsigtigt ur, then Solen") << gennemsigtigtUr << solen;
        QTest::newRow("Luppen, then Æblet") << luppen << aeblet;
        QTest::newRow("Luppen, then Normal ur") << luppen << normalUr;
        QTest::newRow("Gennemsigtigt ur, then Blomsten") << gennemsigtigtUr << blomsten;
    }
    void designAfterASeeThroughOne()
    {
        QFETCH(int, from);
        QFETCH(Design, design);
        chooseDesign(from);
        QTest::qWait(600);
        const QRect client = XvfbSession::client(main);
        QCOMPARE(client.size(), QSize(200, 200));

        QElapsedTimer clock;
        chooseDesign(design.menu, &clock);
        qint64 took = 0;
        const QStringList wrong =
            waitFor(client, [&](const QImage &shot) { return missing(shot, design); }, clock, &took);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
        QVERIFY2(took <= promptly, qPrintable(QStringLiteral("%1 ms").arg(took)));
    }

    // Every predefined design after every other, the see-through ones
    // included: each shows whole at once, in a shape that takes in the
    // whole clock (a frame: the whole window), and the next one is chosen
    // by a right-click on it. The rows walk through all ordered pairs, each
    // starting where the one before ended.
    void everyDesignAfterEveryOther_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        std::array<QList<int>, looks.size()> ahead;
        for (int a = 0; a < int(looks.size()); ++a) {
            for (int b = 0; b < int(looks.size()); ++b) {
                if (b != a)
                    ahead[a] << b;
            }
        }
        QList<int> walk, stack{0};
        while (!stack.isEmpty()) {
            QList<int> &next = ahead[stack.last()];
            if (next.isEmpty())
                walk.prepend(stack.takeLast());
            else
                stack << next.takeFirst();
        }
        for (int i = 1; i < walk.size(); ++i) {
            const Look &from = looks[walk.at(i - 1)], &to = looks[walk.at(i)];
            QTest::addRow("%s, then %s", from.name, to.name) << walk.at(i - 1) << walk.at(i);
        }
    }
    void everyDesignAfterEveryOther()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        const auto choose = [this](int k, QElapsedTimer *clock = nullptr) {
            const QRect client = XvfbSession::client(main);
            chooseDesign(looks[k].menu, clock, QPoint(client.width() / 2, client.height() / 2));
            m_look = k;
        };
        if (m_look != from) {
            choose(from);
            QTRY_COMPARE_WITH_TIMEOUT(XvfbSession::client(main).size(), looks[from].size, 5000);
        }
        const Look &look = looks[to];
        QElapsedTimer clock;
        choose(to, &clock);
        QTRY_COMPARE_WITH_TIMEOUT(XvfbSession::client(main).size(), look.size, 5000);
        const QRect client = XvfbSession::client(main);
        const QList<Sample> shown = samples(look);
        qint64 took = 0;
        const QStringList wrong =
            waitFor(client, [&](const QImage &shot) { return notShown(shot, shown); }, clock, &took);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
        QVERIFY2(took <= promptly, qPrintable(QStringLiteral("%1 ms").arg(took)));

        const std::optional<QRect> shape = XvfbSession::shapeExtents(main);
        QVERIFY2(shape, "no shape on the see-through clock");
        if (look.frame) {
            QCOMPARE(*shape, QRect(QPoint(0, 0), look.size));
        } else {
            QRect ticks;
            for (const Sample &s : shown)
                ticks |= QRect(s.at, QSize(1, 1));
            QVERIFY2(shape->contains(ticks), qPrintable(QDebug::toString(*shape)));
        }
    }

    // "Baggrundsfarve" typed key by key on the first-start clock ("Normal
    // ur", see-through): the corners turn red at the last key.
    void backgroundTypedKeyByKey()
    {
        QElapsedTimer clock;
        chooseDesign(normalUr.menu, &clock);
        const QRect client = XvfbSession::client(main);
        qint64 took = 0;
        QVERIFY(waitFor(client, [&](const QImage &shot) { return missing(shot, normalUr); }, clock, &took).isEmpty());

        key(main, "ctrl+e");
        const QString properties = XvfbSession::waitForWindow(QStringLiteral("Tidsvogter"));
        QVERIFY2(!properties.isEmpty(), "Ctrl+E did not open the properties window");
        QTest::qWait(500);
        // The edit of row 1 on page "Ur", under the tabs.
        XvfbSession::xdotool({"windowactivate", "--sync", properties});
        XvfbSession::xdotool({"mousemove", "--window", properties, "240", "62"});
        XvfbSession::xdotool({"click", "1"});
        QTest::qWait(150);
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+a"});
        XvfbSession::xdotool({"type", "--delay", "30", "#FF00"});
        QTest::qWait(300);
        const QImage before = grab(client);
        for (const QPoint &c : corners)
            QVERIFY2((before.pixel(c) & 0xFFFFFF) != 0xFF0000, "red before the last keystroke");

        XvfbSession::xdotool({"type", "--delay", "30", "0"});
        clock.start();
        XvfbSession::xdotool({"type", "0"});
        const QRgb red = qRgb(255, 0, 0);
        const QStringList wrong = waitFor(
            client,
            [&](const QImage &shot) {
                QStringList w;
                for (const QPoint &c : corners) {
                    if ((shot.pixel(c) & 0xFFFFFF) != (red & 0xFFFFFF))
                        w << QStringLiteral("corner (%1, %2) %3").arg(c.x()).arg(c.y()).arg(hex(shot.pixel(c)));
                }
                return w + missing(shot, normalUr);
            },
            clock, &took);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
        QVERIFY2(took <= promptly, qPrintable(QStringLiteral("%1 ms").arg(took)));
    }
};

KRONU_XVFB_TEST_MAIN(TestSeeThrough, WindowManager)

#include "tst_seethrough.moc"
