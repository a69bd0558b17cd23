#include "testsupport.h"

#include "platform/windowgeometry.h"

#include <QVBoxLayout>
#include <QWidget>

#include <climits>

using namespace WindowGeometry;

// One screen of 1600 x 1200 with a panel of 30 along its bottom, and a
// second one of 1024 x 768 to its right.
static const QRect mainArea(0, 0, 1600, 1170);
static const QRect rightArea(1600, 0, 1024, 738);

class TestWindowGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onScreen_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("opened");
        QTest::newRow("on a screen: left alone") << QRect(100, 80, 400, 300) << QRect(100, 80, 400, 300);
        QTest::newRow("below the bottom but the title bar: left alone")
            << QRect(100, 1000, 400, 300) << QRect(100, 1000, 400, 300);
        QTest::newRow("title bar partly off the right screen: inside it")
            << QRect(2500, 600, 400, 300) << QRect(2224, 438, 400, 300);
        QTest::newRow("title bar partly off the left edge: at it")
            << QRect(-1438, 100, 1598, 300) << QRect(0, 100, 1598, 300);
        QTest::newRow("far up and left: the top left corner")
            << QRect(-30000, -30000, 373, 297) << QRect(0, 0, 373, 297);
        QTest::newRow("far right: the right screen's edge")
            << QRect(30000, 100, 400, 300) << QRect(2624 - 400, 100, 400, 300);
        QTest::newRow("below both: the bottom of the nearer")
            << QRect(300, 5000, 400, 300) << QRect(300, 1170 - 300, 400, 300);
        QTest::newRow("too large: the available area")
            << QRect(0, 0, 30000, 30000) << QRect(0, 0, 1600, 1170);
        QTest::newRow("too large on the right screen: its area")
            << QRect(1700, 10, 30000, 30000) << QRect(1600, 0, 1024, 738);
        QTest::newRow("title bar above the top") << QRect(200, -40, 810, 810) << QRect(200, 0, 810, 810);
        QTest::newRow("title bar on the neighbour screen's area")
            << QRect(1500, 100, 400, 300) << QRect(1500, 100, 400, 300);
    }
    void onScreen()
    {
        QFETCH(QRect, saved);
        QFETCH(QRect, opened);
        QCOMPARE(WindowGeometry::onScreen(saved, {mainArea, rightArea}), opened);
    }

    // A frameless window needs more than half of itself on the screens.
    void onScreenFrameless_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("opened");
        QTest::newRow("three quarters on the screen") << QRect(-50, 100, 200, 200) << QRect(-50, 100, 200, 200);
        QTest::newRow("half off the left edge") << QRect(-100, 100, 200, 200) << QRect(0, 100, 200, 200);
        QTest::newRow("mostly above the top") << QRect(100, -150, 200, 200) << QRect(100, 0, 200, 200);
        QTest::newRow("across both screens") << QRect(1500, 100, 400, 300) << QRect(1500, 100, 400, 300);
    }
    void onScreenFrameless()
    {
        QFETCH(QRect, saved);
        QFETCH(QRect, opened);
        QCOMPARE(WindowGeometry::onScreen(saved, {mainArea, rightArea}, false), opened);
    }

    // The numbers of a damaged or hostile file, one at its extreme and the
    // others those of a window at (100, 80), 400 x 300: the window opens
    // on a screen, no larger than it, and no sum overflows on the way.
    void extremeNumbers_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<QRect>("opened");
        QTest::newRow("left INT_MIN") << 0 << INT_MIN << QRect(0, 80, 400, 300);
        QTest::newRow("left INT_MAX") << 0 << INT_MAX << QRect(2224, 80, 400, 300);
        QTest::newRow("top INT_MIN") << 1 << INT_MIN << QRect(100, 0, 400, 300);
        QTest::newRow("top INT_MAX") << 1 << INT_MAX << QRect(100, 870, 400, 300);
        QTest::newRow("width INT_MIN") << 2 << INT_MIN << QRect(100, 80, 1, 300);
        QTest::newRow("width INT_MAX") << 2 << INT_MAX << QRect(0, 80, 1600, 300);
        QTest::newRow("height INT_MIN") << 3 << INT_MIN << QRect(100, 80, 400, 1);
        QTest::newRow("height INT_MAX") << 3 << INT_MAX << QRect(100, 0, 400, 1170);
    }
    void extremeNumbers()
    {
        QFETCH(int, field);
        QFETCH(int, value);
        QFETCH(QRect, opened);
        int v[] = {100, 80, 400, 300};
        v[field] = value;
        for (const bool framed : {true, false})
            QCOMPARE(WindowGeometry::onScreen(fromFile(v[0], v[1], v[2], v[3]), {mainArea, rightArea}, framed), opened);
    }

    // A window made square where it stands, framed (margins 2, 25, 2, 3)
    // or not: as wide as its client, but no wider or higher than the area
    // of its screen holds; a square made smaller or higher moves inside that
    // area, else it is brought on as any window is.
    void square_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<QRect>("made");
        QTest::newRow("fits: only the height changes") << QRect(100, 80, 404, 300) << true << QRect(100, 80, 404, 428);
        QTest::newRow("as wide as the screen: as high as it")
            << QRect(0, 500, 1600, 300) << true << QRect(0, 0, 1146, 1170);
        QTest::newRow("INT_MAX wide") << fromFile(100, 80, INT_MAX, 300) << true << QRect(100, 0, 1146, 1170);
        QTest::newRow("INT_MAX wide and far down")
            << fromFile(100, INT_MAX, INT_MAX, INT_MAX) << true << QRect(100, 0, 1146, 1170);
        QTest::newRow("on the lower right screen: its height")
            << QRect(1700, 100, 900, 200) << true << QRect(1700, 0, 714, 738);
        QTest::newRow("grown below the bottom: moved up")
            << QRect(100, 1000, 404, 100) << true << QRect(100, 742, 404, 428);
        QTest::newRow("square already, below the bottom but the title bar: left")
            << QRect(100, 1000, 404, 428) << true << QRect(100, 1000, 404, 428);
        QTest::newRow("made lower, title bar off the screen: brought on")
            << QRect(100, -100, 404, 600) << true << QRect(100, 0, 404, 428);
        QTest::newRow("frameless, as wide as the screen") << QRect(0, 300, 1600, 49) << false << QRect(0, 0, 1170, 1170);
        QTest::newRow("frameless, made lower, mostly below the bottom")
            << QRect(50, 1000, 400, 600) << false << QRect(50, 770, 400, 400);
        QTest::newRow("frameless, made lower, mostly on the screen: left")
            << QRect(50, 700, 400, 600) << false << QRect(50, 700, 400, 400);
    }
    void square()
    {
        QFETCH(QRect, frame);
        QFETCH(bool, framed);
        QFETCH(QRect, made);
        const QMargins margins = framed ? QMargins(2, 25, 2, 3) : QMargins();
        const QRect r = WindowGeometry::square(frame, margins, {mainArea, rightArea}, framed);
        QCOMPARE(r, made);
        const QSize client = r.size().shrunkBy(margins);
        QCOMPARE(client.width(), client.height());
        // Without screens: square as wide as it is, where it is.
        QCOMPARE(WindowGeometry::square(QRect(-30000, 5, 100, 50), {}, {}), QRect(-30000, 5, 100, 100));
    }

    void onScreenWithoutScreens()
    {
        const QRect r(-30000, -30000, 5, 5);
        QCOMPARE(WindowGeometry::onScreen(r, {}), r);
    }

    // A 453 x 363 window centred over a 380 x 427 owner standing in each
    // corner of the screen, half off it, and in its middle.
    void centred_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QRect>("window");
        const QSize size(453, 363);
        QTest::newRow("middle") << QRect(610, 371, 380, 427) << QRect(573, 403, 453, 363);
        QTest::newRow("top left") << QRect(-190, -213, 380, 427) << QRect(QPoint(0, 0), size);
        QTest::newRow("top right") << QRect(1410, -213, 380, 427) << QRect(QPoint(1600 - 453, 0), size);
        QTest::newRow("bottom left") << QRect(-190, 956, 380, 427) << QRect(QPoint(0, 1170 - 363), size);
        QTest::newRow("bottom right")
            << QRect(1410, 956, 380, 427) << QRect(QPoint(1600 - 453, 1170 - 363), size);
        QTest::newRow("over the right screen's corner")
            << QRect(2500, 700, 380, 427) << QRect(QPoint(2624 - 453, 738 - 363), size);
    }
    void centred()
    {
        QFETCH(QRect, owner);
        QFETCH(QRect, window);
        QCOMPARE(WindowGeometry::centred(QSize(453, 363), owner, {mainArea, rightArea}), window);
    }

    void centredLargerThanTheScreen()
    {
        QCOMPARE(WindowGeometry::centred(QSize(3000, 2000), QRect(0, 0, 100, 100), {mainArea}), mainArea);
    }

    // A window never shown answers with what it was given; once shown, its
    // frame has that size (the headless platform draws a frame of its own).
    void setFrameKeepsWhatWasGiven()
    {
        QWidget w;
        const QRect r(40, 30, 300, 200);
        setFrame(&w, r);
        QCOMPARE(frame(&w), r);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(frame(&w).size(), r.size());
    }

    // A size below the window's minimum (its own, or its layout's before
    // the layout has made it the window's), from a file or a window that
    // was never mapped, is neither given nor answered.
    void neverBelowTheMinimum_data()
    {
        QTest::addColumn<bool>("byLayout");
        QTest::newRow("the window's own") << false;
        QTest::newRow("its layout's") << true;
    }
    void neverBelowTheMinimum()
    {
        QFETCH(bool, byLayout);
        QWidget w;
        if (byLayout) {
            auto *child = new QWidget;
            child->setMinimumSize(300, 200);
            auto *layout = new QVBoxLayout(&w);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(child);
        } else {
            w.setMinimumSize(300, 200);
        }
        setFrame(&w, fromFile(40, 30, 1, 1));
        const QSize least = QSize(300, 200).grownBy(frameMargins(&w));
        QCOMPARE(frame(&w).size(), least);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(300, 200));
        QCOMPARE(frame(&w), QRect(QPoint(40, 30), least));
    }

    void setFrameBringsTheWindowOnScreen()
    {
        QWidget w;
        setFrame(&w, QRect(-30000, -30000, 30000, 30000));
        const QRect area = WindowGeometry::availableAreas().value(0);
        QVERIFY(!area.isEmpty());
        QCOMPARE(frame(&w), area);
    }

    // A size that code sets after the geometry stands, whatever the frame
    // later turns out to be.
    void codeSizeAfterSetFrameStands()
    {
        QWidget w;
        setFrame(&w, QRect(10, 10, 380, 427));
        w.resize(380, 49);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
        QCOMPARE(w.size(), QSize(380, 49));
    }

    void setPositionKeepsTheSize()
    {
        QWidget w;
        w.resize(665, 419);
        setPosition(&w, QPoint(30000, 30000));
        QCOMPARE(w.size(), QSize(665, 419));
        const QRect area = WindowGeometry::availableAreas().value(0);
        QCOMPARE(frame(&w).bottomRight(), area.bottomRight());
    }

    // The caller hears once when the frame is known; a frameless window
    // has none to wait for.
    void setPositionTellsWhenTheFrameIsKnown()
    {
        QWidget framed;
        framed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&framed));
        int told = 0;
        setPosition(&framed, QPoint(50, 60), [&told] { ++told; });
        QTRY_COMPARE(told, 1);
        QCOMPARE(frame(&framed).topLeft(), QPoint(50, 60));
        setPosition(&framed, QPoint(70, 80));
        QWidget frameless(nullptr, Qt::FramelessWindowHint);
        frameless.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frameless));
        setPosition(&frameless, QPoint(50, 60), [&told] { ++told; });
        QTest::qWait(200);
        QCOMPARE(told, 1);
        QCOMPARE(frame(&frameless).topLeft(), QPoint(50, 60));
    }
};

KRONU_TEST_MAIN(TestWindowGeometry)
#include "tst_windowgeometry.moc"
