/*
 * Tests how TListRows paints a row. paintRow paints one row at top 0 or 19 into a 120×38 image
 * filled with magenta, using a fixed palette and a 13-pixel Tahoma font, so any pixel still
 * magenta was left untouched. aRow checks the pixel layout: a fill or highlight, a coloured
 * square, a silver bottom line, and text right of the square, all within the row.
 * everyRowIs19PixelsHigh checks that the size hint ignores the font and that the default square is
 * clMoneyGreen.
 */
#include "testsupport.h"

#include "platform/fonts.h"
#include "platform/listrows.h"

#include <QPainter>
#include <QStandardItemModel>

namespace {

const QColor base(Qt::white);
const QColor highlight(0x00, 0x00, 0x80);
const QColor untouched(Qt::magenta);

// One row painted into a picture two rows high, at the given top.
QImage paintRow(int top, bool selected, TColor square, const QString &text)
{
    // 38 pixels hold two rows of 19, so a row at top 19 fills the lower half.
    QImage image(120, 38, QImage::Format_RGB32);
    image.fill(untouched);
    QStandardItemModel model;
    model.appendRow(new QStandardItem(text));
    QStyleOptionViewItem option;
    // The test data assume RowHeight is 19, which everyRowIs19PixelsHigh checks through the size
    // hint.
    option.rect = QRect(0, top, 120, TListRows::RowHeight);
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    if (selected)
        option.state |= QStyle::State_Selected;
    option.palette.setColor(QPalette::Base, base);
    option.palette.setColor(QPalette::Text, Qt::black);
    option.palette.setColor(QPalette::Highlight, highlight);
    option.palette.setColor(QPalette::HighlightedText, Qt::white);
    option.font = Fonts::pixelFont(QStringLiteral("Tahoma"), 13);
    // The second argument sets the square's colour for this row painter.
    TListRows rows(nullptr, square);
    QPainter painter(&image);
    rows.paint(&painter, option, model.index(0, 0));
    return image;
}

} // namespace

class TestListRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRow_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<TColor>("square");
        QTest::newRow("first row") << 0 << false << clMoneyGreen;
        // Top 19 paints the lower row, and its fill must be the highlight colour.
        QTest::newRow("second row, selected") << 19 << true << clMoneyGreen;
        QTest::newRow("a list's own square colour") << 0 << false << clSkyBlue;
    }
    void aRow()
    {
        QFETCH(int, top);
        QFETCH(bool, selected);
        QFETCH(TColor, square);
        const QImage image = paintRow(top, selected, square, QStringLiteral("Klokkespil"));
        const QColor fill = selected ? highlight : base;
        // y counts from the row's top, so the same offsets serve both rows.
        const auto at = [&](int x, int y) { return image.pixelColor(x, top + y); };

        // The fill, with the square 2 from the left and 5 from the top, 10 × 10.
        QCOMPARE(at(0, 0), fill);
        QCOMPARE(at(119, 17), fill);
        // The square covers x 2 to 11 and y 5 to 14; the pixels just outside it must be fill.
        QCOMPARE(at(2, 5), toQColor(square));
        QCOMPARE(at(11, 14), toQColor(square));
        QCOMPARE(at(1, 5), fill);
        QCOMPARE(at(12, 5), fill);
        QCOMPARE(at(2, 4), fill);
        QCOMPARE(at(2, 15), fill);
        // A silver line along the bottom, the full width.
        QCOMPARE(at(0, 18), toQColor(clSilver));
        QCOMPARE(at(119, 18), toQColor(clSilver));
        QCOMPARE(at(13, 17), fill);
        // The text starts at 14 and below the row's first line.
        int textLeft = 120;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 120; ++x)
                if (at(x, y) != fill && !(x >= 2 && x < 12 && y >= 5 && y < 15)) {
                    // Text must not touch the row's first line.
                    QVERIFY2(y >= 1, qPrintable(QStringLiteral("text at %1,%2").arg(x).arg(y)));
                    textLeft = qMin(textLeft, x);
                }
        QVERIFY(textLeft >= 14);
        // The text starts within six pixels of x 14, just right of the square.
        QVERIFY(textLeft < 20);
        // Nothing outside the row.
        const int other = top == 0 ? 19 : 0;
        for (int x = 0; x < 120; ++x)
            QCOMPARE(image.pixelColor(x, other + 9), untouched);
    }

    void everyRowIs19PixelsHigh()
    {
        TListRows rows;
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("Ingen alarmlyd")));
        QStyleOptionViewItem option;
        // Even a 40-pixel font gives a 19-pixel row.
        option.font = Fonts::pixelFont(QStringLiteral("Tahoma"), 40);
        QCOMPARE(rows.sizeHint(option, model.index(0, 0)).height(), 19);
        QCOMPARE(rows.Square(), clMoneyGreen);
    }
};

KRONU_TEST_MAIN(TestListRows)
#include "tst_listrows.moc"
