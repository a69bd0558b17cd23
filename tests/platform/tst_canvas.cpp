/*
 * Checks the drawing rules of TCanvas on a small picture filled with white, reading the result
 * back one pixel at a time. The colour rows check conversion to and from QColor. The shape tests
 * check which edge pixels a box or a line covers, and where the pen ends up. The other tests check
 * that redrawing in the background colour erases, that changed areas are reported through
 * onChanged, and that TextOut paints its cell. Every test starts from blank(), so any pixel that
 * is not white was drawn by the step under test.
 */
#include "testsupport.h"

#include "platform/canvas.h"
#include "platform/colors.h"

// The drawing rules the clock's controls rely on: what lies just outside a
// box or a line is left alone.
class TestCanvas : public QObject
{
    Q_OBJECT

    static TCanvas blank(int w = 40, int h = 40)
    {
        TCanvas c;
        // A white fill is what lets "not white" stand for "drawn" in every check below.
        c.SetSize(w, h, clWhite);
        return c;
    }

private Q_SLOTS:
    void colors_data()
    {
        QTest::addColumn<quint32>("color");
        QTest::addColumn<QColor>("painted");
        // The low byte of a colour value is red, so clRed becomes QColor(255, 0, 0).
        QTest::newRow("red in the low byte") << quint32(clRed) << QColor(255, 0, 0);
        // With red in the low byte, 0xA4A0A0 paints as red 0xA0, green 0xA0 and blue 0xA4.
        QTest::newRow("second hand") << quint32(0xA4A0A0) << QColor(0xA0, 0xA0, 0xA4);
        QTest::newRow("button face") << quint32(clBtnFace) << QColor(240, 240, 240);
        QTest::newRow("navy") << quint32(clNavy) << QColor(0, 0, 128);
    }
    void colors()
    {
        QFETCH(quint32, color);
        QFETCH(QColor, painted);
        QCOMPARE(toQColor(color), painted);
        // Both sides go through ColorToRGB, so a colour such as clBtnFace passes when fromQColor
        // gives back any value with the same RGB.
        QCOMPARE(ColorToRGB(fromQColor(painted)), ColorToRGB(color));
    }

    void ellipseBox_data()
    {
        QTest::addColumn<bool>("withPen");
        QTest::addColumn<int>("right");  // last column drawn
        QTest::addColumn<int>("bottom"); // last row drawn
        // Ellipse(10, 10, 30, 20) with a pen reaches column 29 and row 19, one short of the right
        // and bottom it was given.
        QTest::newRow("outlined") << true << 29 << 19;
        QTest::newRow("no outline is a pixel smaller") << false << 28 << 18;
    }
    void ellipseBox()
    {
        QFETCH(bool, withPen);
        QFETCH(int, right);
        QFETCH(int, bottom);
        TCanvas c = blank();
        c.Pen.Color = clBlack;
        c.Pen.Style = withPen ? psSolid : psClear;
        c.Brush.Color = clRed;
        // The box spans columns 10 to 30 and rows 10 to 20, so its middle is (20, 15).
        c.Ellipse(10, 10, 30, 20);
        const int midX = 20, midY = 15;
        QVERIFY(c.Pixel(10, midY) != clWhite);
        QVERIFY(c.Pixel(midX, 10) != clWhite);
        QVERIFY(c.Pixel(right, midY) != clWhite);
        // The pixel just past the last drawn column must stay white, so the right edge is not
        // included.
        QCOMPARE(c.Pixel(right + 1, midY), clWhite);
        QVERIFY(c.Pixel(midX, bottom) != clWhite);
        QCOMPARE(c.Pixel(midX, bottom + 1), clWhite);
        QCOMPARE(c.Pixel(9, midY), clWhite);
        QCOMPARE(c.Pixel(midX, midY), clRed);
    }

    void rectangleAndFill()
    {
        TCanvas c = blank();
        c.Brush.Color = clBlue;
        // Rect takes left, top, right, bottom, and the far edges are left out, so columns 5 to 9
        // and rows 5 to 7 are filled.
        c.FillRect(Rect(5, 5, 10, 8));
        QCOMPARE(c.Pixel(5, 5), clBlue);
        QCOMPARE(c.Pixel(9, 7), clBlue);
        QCOMPARE(c.Pixel(10, 7), clWhite);
        QCOMPARE(c.Pixel(9, 8), clWhite);

        c.Pen.Color = clBlack;
        c.Brush.Color = clRed;
        c.Rectangle(20, 20, 30, 25);
        // The outline's last pixel is (29, 24), one inside the right and bottom arguments.
        QCOMPARE(c.Pixel(29, 24), clBlack);
        QCOMPARE(c.Pixel(30, 24), clWhite);
        QCOMPARE(c.Pixel(29, 25), clWhite);
        // Inside the outline the brush colour shows.
        QCOMPARE(c.Pixel(25, 22), clRed);
    }

    void lineLeavesEndOut_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("right") << QPoint(5, 5) << QPoint(15, 5);
        QTest::newRow("left") << QPoint(15, 5) << QPoint(5, 5);
        QTest::newRow("down") << QPoint(5, 5) << QPoint(5, 15);
        QTest::newRow("diagonal") << QPoint(5, 5) << QPoint(15, 15);
        // A steep line running up and to the left, where y changes more than x.
        QTest::newRow("steep") << QPoint(20, 30) << QPoint(17, 10);
    }
    void lineLeavesEndOut()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        TCanvas c = blank();
        c.Pen.Color = clBlack;
        c.MoveTo(from.x(), from.y());
        c.LineTo(to.x(), to.y());
        QCOMPARE(c.Pixel(from.x(), from.y()), clBlack);
        // The end point itself is never drawn, in any direction.
        QCOMPARE(c.Pixel(to.x(), to.y()), clWhite);
        // LineTo leaves the pen on the end point, ready for the next segment.
        QCOMPARE(c.PenPos(), to);
    }

    // Straight lines that reach far outside the picture draw their part
    // inside it, without walking the rest.
    void straightLineFarOutside_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("drawn");
        // This row is clipped to the whole of row 5, from column 0 to 39.
        QTest::newRow("across the picture") << QPoint(-1000000000, 5) << QPoint(1000000000, 5) << QRect(0, 5, 40, 1);
        // Drawn from y 3 down to the bottom row 39, which is 37 pixels.
        QTest::newRow("down from inside") << QPoint(7, 3) << QPoint(7, 2000000000) << QRect(7, 3, 1, 37);
        // Drawn from the bottom up to y 1, because the end at y 0 is left out.
        QTest::newRow("up to the edge, end left out") << QPoint(7, 1000000000) << QPoint(7, 0) << QRect(7, 1, 1, 39);
        // x -5 never enters the picture, so nothing is drawn.
        QTest::newRow("beside the picture") << QPoint(-5, -1000000000) << QPoint(-5, 1000000000) << QRect();
    }
    void straightLineFarOutside()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, drawn);
        TCanvas c = blank();
        c.Pen.Color = clBlack;
        c.MoveTo(from.x(), from.y());
        c.LineTo(to.x(), to.y());
        // Every pixel is checked, so a stray pixel outside the expected strip also fails.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(c.Pixel(x, y), drawn.contains(x, y) ? clBlack : clWhite);
    }

    void lineToItselfDrawsNothing_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("6") << 6;
    }
    void lineToItselfDrawsNothing()
    {
        QFETCH(int, width);
        TCanvas c = blank();
        c.Pen.Width = width;
        c.MoveTo(20, 20);
        // A zero-length line draws nothing at any pen width, not even the start pixel.
        c.LineTo(20, 20);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(c.Pixel(x, y), clWhite);
    }

    void wideLineEraseRestoresBackground()
    {
        // The clock erases a hand by drawing it again in the dial colour.
        TCanvas c = blank();
        // A copy of the untouched picture to compare against after the erase.
        const QImage before = c.image();
        c.Pen.Width = 6;
        c.Pen.Color = clBlue;
        c.MoveTo(20, 20);
        c.LineTo(33, 7);
        QVERIFY(c.image() != before);
        c.Pen.Color = clWhite;
        c.MoveTo(20, 20);
        c.LineTo(33, 7);
        // The image must match exactly, so the white stroke covers every pixel the blue one
        // changed.
        QCOMPARE(c.image(), before);
    }

    void changesAreReported()
    {
        TCanvas c = blank();
        QRect reported;
        // The reported rectangles are joined, so several reports for one line still count
        // together.
        c.onChanged = [&](const QRect &r) { reported |= r; };
        c.MoveTo(2, 2);
        c.LineTo(12, 6);
        // A line from (2, 2) to (12, 6) must report at least columns 2 to 11 and rows 2 to 5.
        QVERIFY(reported.contains(QRect(2, 2, 10, 4)));
        // Reports never reach outside the 40 by 40 picture.
        QVERIFY(QRect(0, 0, 40, 40).contains(reported));
    }

    void textOutOnBrush()
    {
        TCanvas c = blank(200, 60);
        c.Font.Name = "Liberation Sans";
        c.Font.Height = -20;
        c.Font.Color = clWhite;
        c.Brush.Color = clBlack;
        // White text on a black brush, so the cell's background can be told apart from the canvas.
        c.TextOut(10, 10, "12:00");
        const int w = c.TextWidth("12:00");
        QVERIFY(w > 20);
        // TextOut moves the pen along by the text's width and leaves its y unchanged.
        QCOMPARE(c.PenPos(), QPoint(10 + w, 10));
        QCOMPARE(c.Pixel(10, 10), clBlack); // the cell's background
        // Three pixels past the text's width, the canvas is untouched.
        QCOMPARE(c.Pixel(10 + w + 3, 10), clWhite);
        QCOMPARE(c.Pixel(9, 10), clWhite);
    }
};

KRONU_TEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
