/*
 * Checks TColorGrid's sixteen colours and how a user picks among them. The static Colors and
 * ColorToIndex map indexes and colours both ways, with -1 and clNone outside the grid. A resized
 * grid lays its cells out four to a row, and IndexAt and CellRect convert between points and
 * cells. Setters change the choice without emitting Change. A left click picks the foreground, a
 * right click picks the background, and a middle click does nothing.
 */
#include "testsupport.h"

#include "platform/colorgrid.h"

#include <QSignalSpy>

class TestColorGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colorsAndIndexes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<quint32>("color");
        QTest::newRow("black") << 0 << quint32(clBlack);
        QTest::newRow("maroon") << 1 << quint32(clMaroon);
        QTest::newRow("silver") << 7 << quint32(clSilver);
        QTest::newRow("grey") << 8 << quint32(clGray);
        QTest::newRow("red") << 9 << quint32(clRed);
        QTest::newRow("blue") << 12 << quint32(clBlue);
        QTest::newRow("white") << 15 << quint32(clWhite);
    }
    void colorsAndIndexes()
    {
        QFETCH(int, index);
        QFETCH(quint32, color);
        QCOMPARE(TColorGrid::Colors(index), TColor(color));
        QCOMPARE(TColorGrid::ColorToIndex(color), index);
    }

    void colorsOutsideTheGrid()
    {
        QCOMPARE(TColorGrid::ColorToIndex(RGB(1, 2, 3)), -1);
        // A system colour such as clBtnFace is not one of the sixteen, even though it paints as a
        // grey.
        QCOMPARE(TColorGrid::ColorToIndex(clBtnFace), -1);
        QCOMPARE(TColorGrid::Colors(-1), clNone);
        QCOMPARE(TColorGrid::Colors(16), clNone);
        TColorGrid grid;
        grid.SetForegroundIndex(-1);
        QCOMPARE(grid.ForegroundColor(), clNone);
        grid.SetForegroundIndex(99);
        // An index past the sixteen is not kept and reads back as -1.
        QCOMPARE(grid.ForegroundIndex(), -1);
    }

    void cellsRowAfterRow()
    {
        TColorGrid grid;
        // At 100 by 72 each cell is 25 by 18, four columns by four rows.
        grid.resize(100, 72);
        QCOMPARE(grid.IndexAt(QPoint(1, 1)), 0);
        QCOMPARE(grid.IndexAt(QPoint(99, 1)), 3);
        // Row 3 starts at index 12, since rows fill left to right.
        QCOMPARE(grid.IndexAt(QPoint(1, 71)), 12);
        QCOMPARE(grid.IndexAt(QPoint(99, 71)), 15);
        // x 100 is just past the last column, so it hits no cell.
        QCOMPARE(grid.IndexAt(QPoint(100, 10)), -1);
        // Index 5 is row 1, column 1, so it starts at (25, 18).
        QCOMPARE(grid.CellRect(5), QRect(25, 18, 25, 18));
    }

    void onlyTheUserReportsAChange()
    {
        TColorGrid grid;
        grid.resize(100, 72);
        grid.show();
        // Clicks are only delivered once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy change(&grid, &TColorGrid::Change);
        grid.SetForegroundIndex(12);
        grid.SetBackgroundIndex(3);
        QCOMPARE(change.size(), 0);
        QCOMPARE(grid.ForegroundColor(), clBlue);

        QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(9).center());
        QCOMPARE(change.size(), 1);
        QCOMPARE(grid.ForegroundIndex(), 9);
        QCOMPARE(grid.BackgroundIndex(), 3);

        QTest::mouseClick(&grid, Qt::RightButton, {}, grid.CellRect(2).center());
        QCOMPARE(change.size(), 2);
        QCOMPARE(grid.ForegroundIndex(), 9);
        QCOMPARE(grid.BackgroundIndex(), 2);

        // Clicking the chosen colour again is still the user's choice.
        QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(9).center());
        QCOMPARE(change.size(), 3);
        QTest::mouseClick(&grid, Qt::MiddleButton, {}, grid.CellRect(1).center());
        // The middle button emits no Change and leaves the foreground at 9.
        QCOMPARE(change.size(), 3);
        QCOMPARE(grid.ForegroundIndex(), 9);
    }
};

KRONU_TEST_MAIN(TestColorGrid)
#include "tst_colorgrid.moc"
