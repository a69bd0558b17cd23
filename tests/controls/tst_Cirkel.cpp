/*
 * Tests the circle controls against a fake clock. init pins it to 03:00:20 and cleanup restores
 * the system clock, so painted pixels and hand angles are predictable. Some tests check geometry
 * through TCirkelVinkel and TUr's static angle functions. Others paint a TUr or TCirkelRamme and
 * read single canvas pixels. Others count paints and OnTid signals to check when the clock
 * redraws.
 */
#include "testsupport.h"

#include "controls/Cirkel.h"
#include "platform/clock.h"

namespace {

// The clock with the default design of the main window.
void applyDefaultDesign(TUr &ur)
{
    // Every colour and size is set explicitly, so the pixel tests below do not rely on TUr's
    // constructor defaults, which frameDefaults shows are different.
    ur.SetColorBaggrund(clBtnFace);
    ur.SetColorYdre(0xC0C0C0);
    ur.SetColorIndre(0xFFFFFF);
    ur.SetColorSkive(0xFFFFFF);
    ur.SetColorTegn(0x000000);
    ur.SetColorViserT(0x808080);
    ur.SetColorViserM(0x808080);
    ur.SetColorViserS(0xA4A0A0);
    ur.SetMellemrum(10);
    ur.SetUrAfstand(1);
    ur.SetTegnBredde(16);
    ur.SetTegnTykkelse(2);
    ur.SetViserTime(6);
    ur.SetViserMin(4);
    ur.SetViserSek(3);
}

// Counts calls to Paint so a test can tell whether a setter caused a redraw.
class CountingUr : public TUr
{
public:
    int paints = 0;

protected:
    void Paint() override
    {
        // Counted before painting, so a call still counts if TUr::Paint paints nothing.
        ++paints;
        TUr::Paint();
    }
};

} // namespace

class TestCirkel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts at 03:00:20 on the fake clock. paintedClock and tickMovesOnlyTheHands rely
    // on this exact time.
    void init() { Clock::setFake(QDateTime(QDate(2026, 12, 12), QTime(3, 0, 20))); }
    void cleanup() { Clock::useSystem(); }

    void pointOnCircle_data()
    {
        QTest::addColumn<int>("vinkel");
        QTest::addColumn<int>("grader");
        QTest::addColumn<QPoint>("point");
        // In these rows, 15 of 60 units points up, 0 points right and 30 points left, so angles
        // run anticlockwise from 3 o'clock. Up from centre (190, 189) with radius 178 gives y =
        // 189 - 178 = 11.
        QTest::newRow("straight up") << 15 << 60 << QPoint(190, 11);
        QTest::newRow("3 o'clock") << 0 << 60 << QPoint(368, 189);
        QTest::newRow("9 o'clock") << 30 << 60 << QPoint(12, 189);
        QTest::newRow("6 o'clock, 120 units") << 90 << 120 << QPoint(190, 367);
        // With zero units in the circle, the expected point is the centre itself.
        QTest::newRow("no units: the centre") << 15 << 0 << QPoint(190, 189);
    }
    void pointOnCircle()
    {
        QFETCH(int, vinkel);
        QFETCH(int, grader);
        QFETCH(QPoint, point);
        TCirkelVinkel v;
        // The constructor defaults (100 of 400) would also point straight up, so each row must
        // override both values.
        QCOMPARE(v.Vinkel(), 100);
        QCOMPARE(v.CirkelGrader(), 400);
        v.SetVinkel(vinkel);
        v.SetCirkelGrader(grader);
        v.SetRadius(178);
        v.SetCentrumX(190);
        v.SetCentrumY(189);
        QCOMPARE(QPoint(v.GetCirkelX(), v.GetCirkelY()), point);
    }

    void handAngles_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        // The rows use 120 units per turn, anticlockwise from 3 o'clock with 12 o'clock at 30. At
        // 3:00 the hour angle is 120, not 0. At 3:30 the hour hand has moved half an hour, 5 units
        // clockwise, from 120 to 115.
        QTest::newRow("12:00:00") << QTime(12, 0, 0) << 30 << 30 << 30;
        QTest::newRow("03:00:00") << QTime(3, 0, 0) << 120 << 30 << 30;
        QTest::newRow("06:00:00") << QTime(6, 0, 0) << 90 << 30 << 30;
        QTest::newRow("09:00:00") << QTime(9, 0, 0) << 60 << 30 << 30;
        QTest::newRow("03:30:00") << QTime(3, 30, 0) << 115 << 90 << 30;
        // Minute 15 alone would be 0. The extra 45 seconds push the angle just past it, wrapping
        // to 119.
        QTest::newRow("00:15:45") << QTime(0, 15, 45) << 28 << 119 << 60;
        QTest::newRow("second 59") << QTime(0, 0, 59) << 30 << 29 << 32;
        QTest::newRow("second 15") << QTime(0, 0, 15) << 30 << 30 << 0;
        // Second 15 is 0 and second 16 wraps to 118, so each second moves the hand 2 units
        // clockwise.
        QTest::newRow("second 16") << QTime(0, 0, 16) << 30 << 30 << 118;
        QTest::newRow("15:59:30") << QTime(15, 59, 30) << 111 << 31 << 90;
    }
    void handAngles()
    {
        QFETCH(QTime, time);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        QCOMPARE(int(TUr::TimeVinkel(time.hour(), time.minute())), hour);
        QCOMPARE(int(TUr::MinVinkel(time.minute(), time.second())), minute);
        QCOMPARE(int(TUr::SekVinkel(time.second())), second);
    }

    void radiiAndHandLengths()
    {
        TUr ur;
        ur.resize(380, 378);
        ur.SetTegnBredde(16);
        // The radii and hand lengths are checked after Repaint, which suggests painting is what
        // computes them.
        ur.Repaint();
        // With TegnBredde 16, the gaps below Radius1 are 16, 12 and 4. With 10, the gaps below are
        // 10, 6 and 2, so all three gaps depend on TegnBredde.
        QCOMPARE(ur.Radius1(), 178);
        QCOMPARE(ur.Radius2(), 162);
        QCOMPARE(ur.Radius3(), 166);
        QCOMPARE(ur.Radius4(), 174);
        QCOMPARE(ur.LengthS(), 148);
        QCOMPARE(ur.LengthM(), 142);
        QCOMPARE(ur.LengthT(), 106);

        ur.SetTegnBredde(10);
        ur.Repaint();
        QCOMPARE(ur.Radius1() - ur.Radius2(), 10);
        QCOMPARE(ur.Radius1() - ur.Radius3(), 6);
        QCOMPARE(ur.Radius1() - ur.Radius4(), 2);
    }

    // Pixels of the default design at 03:00:20 on a 380 x 378 clock: centre
    // (190, 189), hour hand to the right, minute hand up, second hand at
    // 20 seconds (down to the right).
    void paintedClock_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<quint32>("color");
        QTest::newRow("corner: background") << QPoint(2, 2) << quint32(ColorToRGB(clBtnFace));
        QTest::newRow("outer ring at the top") << QPoint(190, 4) << quint32(0xC0C0C0);
        QTest::newRow("outer ring at the left") << QPoint(4, 189) << quint32(0xC0C0C0);
        QTest::newRow("dial") << QPoint(120, 260) << quint32(0xFFFFFF);
        QTest::newRow("quarter-hour tick at 12") << QPoint(190, 20) << quint32(0x000000);
        QTest::newRow("quarter-hour tick at 3") << QPoint(360, 189) << quint32(0x000000);
        // A point on the dial between quarter-hour ticks must stay dial white, so only the ticks
        // are drawn in black there.
        QTest::newRow("no tick between") << QPoint(190 + 60, 189 - 150) << quint32(0xFFFFFF);
        QTest::newRow("hour hand") << QPoint(250, 189) << quint32(0x808080);
        QTest::newRow("minute hand") << QPoint(190, 100) << quint32(0x808080);
        // At second 20 the hand points down and right of centre, and (259, 229) lies along it.
        QTest::newRow("second hand") << QPoint(190 + 69, 189 + 40) << quint32(0xA4A0A0);
        // Above the end of the minute hand but still inside the dial, so the hand's length is
        // checked as well as its direction.
        QTest::newRow("past the minute hand") << QPoint(190, 40) << quint32(0xFFFFFF);
    }
    void paintedClock()
    {
        QFETCH(QPoint, at);
        QFETCH(quint32, color);
        TUr ur;
        ur.resize(380, 378);
        applyDefaultDesign(ur);
        ur.Repaint();
        QCOMPARE(ur.Canvas().Pixel(at.x(), at.y()), TColor(color));
    }

    void tickMovesOnlyTheHands()
    {
        TUr ur;
        ur.resize(380, 378);
        applyDefaultDesign(ur);
        ur.Repaint();
        const QImage before = ur.Canvas().image();

        // 25 min 17 s past 03:00:20 gives 03:25:37.
        Clock::advance(25 * 60 * 1000 + 17 * 1000); // 03:25:37
        QSignalSpy tid(&ur, &TUr::OnTid);
        // One tick must emit OnTid once, with the hour, minute and second of the new time.
        ur.Ur();
        QCOMPARE(tid.count(), 1);
        QCOMPARE(tid.at(0), (QVariantList{quint8(3), quint8(25), quint8(37)}));

        const QImage after = ur.Canvas().image();
        // The + 4 allows for the width of the hands beyond the second hand's length. Any changed
        // pixel farther from the centre fails the test.
        const int reach = ur.LengthS() + 4;
        int changed = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    ++changed;
                    QVERIFY2(QLineF(190, 189, x, y).length() <= reach, "a tick drew outside the hands");
                }
        QVERIFY(changed > 0);
        // The old minute hand is gone, the new one drawn.
        QCOMPARE(ur.Canvas().Pixel(190, 100), TColor(0xFFFFFF));
        // At 25.5 minutes the minute hand points down and a little to the right, through (226,
        // 260).
        QCOMPARE(ur.Canvas().Pixel(226, 260), TColor(0x808080)); // minute 25 and a half

        // A tick that erases and draws at the same time changes nothing.
        const QImage same = ur.Canvas().image();
        // The clock time has not moved, so the second tick must leave the image identical.
        ur.Ur();
        QCOMPARE(ur.Canvas().image(), same);
    }

    void noFrameNoDisc()
    {
        // Without ring and with the dial in the inner colour, the hands are
        // erased in the dial colour straight over the background.
        TUr ur;
        ur.resize(100, 100);
        ur.SetMellemrum(0);
        ur.SetColorBaggrund(clRed);
        ur.SetColorIndre(clWhite);
        ur.SetColorSkive(clWhite);
        ur.Repaint();
        // With Mellemrum 0 and the same inner and dial colour, both a point inside the circle and
        // a corner show the red background.
        QCOMPARE(ur.Canvas().Pixel(25, 75), clRed);
        QCOMPARE(ur.Canvas().Pixel(3, 3), clRed);
    }

    void frameBoxes()
    {
        // A 380 x 200 frame draws the ring in (0, 0, 380, 200) and the disc
        // in (10, 10, 370, 190).
        TCirkelRamme ramme;
        ramme.resize(380, 200);
        ramme.SetColorYdre(clRed);
        ramme.SetColorIndre(clWhite);
        ramme.SetColorBaggrund(clBlue);
        ramme.Repaint();
        const TCanvas &c = ramme.Canvas();
        // Points on the outer box edges are in the ring colour.
        QCOMPARE(c.Pixel(0, 100), clRed);
        QCOMPARE(c.Pixel(379, 100), clRed);
        QCOMPARE(c.Pixel(190, 199), clRed);
        QCOMPARE(c.Pixel(10, 100), clBlack); // the disc's outline
        QCOMPARE(c.Pixel(369, 100), clBlack);
        // The disc spans x 10 to 369, with its black outline on those columns. Column 370 is ring
        // again.
        QCOMPARE(c.Pixel(370, 100), clRed);
        QCOMPARE(c.Pixel(190, 100), clWhite);
        // The corner lies outside the ellipse, so it stays in the background colour.
        QCOMPARE(c.Pixel(0, 0), clBlue);

        // When transparent, the ring is not painted and the background shows through, but the
        // disc's outline is still drawn.
        ramme.SetGennemsigtig(true);
        ramme.Repaint();
        QCOMPARE(ramme.Canvas().Pixel(0, 100), clBlue);
        QCOMPARE(ramme.Canvas().Pixel(10, 100), clBlack);

        ramme.SetMellemrum(0);
        ramme.Repaint();
        // With Mellemrum 0 while still transparent, the centre shows the background instead of the
        // white disc.
        QCOMPARE(ramme.Canvas().Pixel(190, 100), clBlue);
    }

    void frameDefaults()
    {
        TUr ur;
        QCOMPARE(ur.Width(), 80);
        QCOMPARE(ur.Mellemrum(), 10);
        QCOMPARE(ur.ColorYdre(), clRed);
        QCOMPARE(ur.ColorBaggrund(), clBtnFace);
        QCOMPARE(ur.TegnBredde(), 12);
        QCOMPARE(ur.ViserSek(), 1);
        QCOMPARE(ur.ViserMin(), 2);
        QCOMPARE(ur.ViserTime(), 3);
        QCOMPARE(ur.ColorViserM(), clBlue);
        QVERIFY(ur.Running());
    }

    // Setting a value equal to the current one must not schedule a paint. A real change must cause
    // exactly one.
    void settersRepaintOnlyOnChange()
    {
        CountingUr ur;
        ur.resize(120, 120);
        ur.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ur));
        QTRY_VERIFY(ur.paints > 0);
        // Stopped so that timer ticks cannot add paints during the count.
        ur.Stop();
        ur.paints = 0;

        ur.SetViserMin(ur.ViserMin());
        ur.SetColorSkive(ur.ColorSkive());
        ur.SetMellemrum(ur.Mellemrum());
        QCoreApplication::processEvents();
        QCOMPARE(ur.paints, 0);

        ur.SetViserMin(5);
        QTRY_COMPARE(ur.paints, 1);
    }

    void stoppedClockStillPaintsTheTime()
    {
        TUr ur;
        ur.resize(200, 200);
        ur.Stop();
        QVERIFY(!ur.Running());
        QSignalSpy tid(&ur, &TUr::OnTid);
        ur.Repaint();
        // A stopped clock still emits OnTid once when repainted.
        QCOMPARE(tid.count(), 1);
        ur.Start();
        QVERIFY(ur.Running());
    }
};

KRONU_TEST_MAIN(TestCirkel)
#include "tst_Cirkel.moc"
