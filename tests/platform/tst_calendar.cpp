/*
 * Tests TCalendar with the clock held at 9:00 on 31 January 2024 and put back to the system clock
 * after each test. The calendar must open on that date, start weeks on Monday, use Danish, and
 * show neither week numbers nor the navigation bar. Month and year moves must pull the day back to
 * the end of a shorter month, while the day, month and year setters must refuse dates that cannot
 * exist. Change must fire once for each real change, and a click on a day must send both Click and
 * Change. Other tests reach the inner QTableView to check, for every Latin font at hand, that each
 * cell fits at the narrowest width and that days outside the month stay blank.
 */
#include "testsupport.h"

#include "platform/calendar.h"
#include "platform/clock.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>

class TestCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs around every test function, so a TCalendar built without a date starts on 31 January
    // 2024. That date is the last day of a 31-day month in a leap year, which the move and setter
    // rows rely on.
    void init() { Clock::setFake(QDateTime(QDate(2024, 1, 31), QTime(9, 0))); }
    void cleanup() { Clock::useSystem(); }

    void startsOnTodayMondayFirstDanishAndNarrow()
    {
        QWidget window;
        // The width bound below is checked for this font at 11 pixels. It is set on the parent
        // window so the calendar inherits it, as it would inside a real window.
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        window.setFont(font);
        TCalendar kalender(&window);
        QCOMPARE(kalender.CalendarDate(), QDate(2024, 1, 31));
        QCOMPARE(kalender.firstDayOfWeek(), Qt::Monday);
        QCOMPARE(kalender.locale().language(), QLocale::Danish);
        QCOMPARE(kalender.verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
        QVERIFY(!kalender.isNavigationBarVisible());
        QVERIFY2(kalender.minimumSizeHint().width() <= 207, qPrintable(QString::number(kalender.minimumSizeHint().width())));
    }

    // Move codes: 0 NextMonth, 1 PrevMonth, 2 NextYear, anything else PrevYear. The day is pulled
    // back to the last day of the target month: 31 January plus a month gives 29 February 2024,
    // and 29 February plus or minus a year gives 28 February.
    void moves_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("move");
        QTest::addColumn<QDate>("to");
        QTest::newRow("31 January, next month") << QDate(2024, 1, 31) << 0 << QDate(2024, 2, 29);
        QTest::newRow("31 March, previous month") << QDate(2023, 3, 31) << 1 << QDate(2023, 2, 28);
        QTest::newRow("29 February, next year") << QDate(2024, 2, 29) << 2 << QDate(2025, 2, 28);
        QTest::newRow("29 February, previous year") << QDate(2024, 2, 29) << 3 << QDate(2023, 2, 28);
        QTest::newRow("December, next month") << QDate(2024, 12, 15) << 0 << QDate(2025, 1, 15);
    }
    void moves()
    {
        QFETCH(QDate, from);
        QFETCH(int, move);
        QFETCH(QDate, to);
        TCalendar kalender;
        kalender.SetCalendarDate(from);
        // Created after SetCalendarDate, so only the Change sent by the move is counted.
        QSignalSpy change(&kalender, &TCalendar::Change);
        switch (move) {
        case 0:
            kalender.NextMonth();
            break;
        case 1:
            kalender.PrevMonth();
            break;
        case 2:
            kalender.NextYear();
            break;
        default:
            kalender.PrevYear();
            break;
        }
        QCOMPARE(kalender.CalendarDate(), to);
        QCOMPARE(change.count(), 1);
        // The page shown must follow the new date, not only the stored value.
        QCOMPARE(kalender.yearShown(), to.year());
        QCOMPARE(kalender.monthShown(), to.month());
    }

    void wholeDateAlwaysTellsTheChange()
    {
        TCalendar kalender;
        QSignalSpy change(&kalender, &TCalendar::Change);
        kalender.SetCalendarDate(QDate(2024, 1, 31));
        QCOMPARE(change.count(), 1);
        kalender.SetCalendarDate(QDate(2013, 10, 30));
        QCOMPARE(change.count(), 2);
        // An invalid QDate is ignored and sends no Change.
        kalender.SetCalendarDate(QDate());
        QCOMPARE(change.count(), 2);
    }

    // Element codes: 0 day, 1 month, 2 year. Unlike the moves, the setters refuse rather than
    // adjust: month 4 would give 31 April, so the date stays. Setting the day it already has, 31,
    // counts as no change.
    void elementSetters_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("value");
        QTest::addColumn<QDate>("to");
        const QDate same(2024, 1, 31);
        QTest::newRow("day 15") << 0 << 15 << QDate(2024, 1, 15);
        QTest::newRow("day 0") << 0 << 0 << same;
        QTest::newRow("day -1") << 0 << -1 << same;
        QTest::newRow("day 32") << 0 << 32 << same;
        QTest::newRow("day unchanged") << 0 << 31 << same;
        QTest::newRow("month 12") << 1 << 12 << QDate(2024, 12, 31);
        QTest::newRow("month 13") << 1 << 13 << same;
        QTest::newRow("month 4 keeps 31") << 1 << 4 << same;
        QTest::newRow("month 0") << 1 << 0 << same;
        QTest::newRow("year 2020") << 2 << 2020 << QDate(2020, 1, 31);
        QTest::newRow("year 0") << 2 << 0 << same;
        QTest::newRow("year 10000") << 2 << 10000 << same;
    }
    void elementSetters()
    {
        QFETCH(int, element);
        QFETCH(int, value);
        QFETCH(QDate, to);
        TCalendar kalender;
        QSignalSpy change(&kalender, &TCalendar::Change);
        // Each setter returns whether the date changed. The expected result is whether "to"
        // differs from the starting 31 January 2024.
        const bool changed = element == 0 ? kalender.SetDay(value)
                             : element == 1 ? kalender.SetMonth(value)
                                            : kalender.SetYear(value);
        QCOMPARE(kalender.CalendarDate(), to);
        QCOMPARE(changed, to != QDate(2024, 1, 31));
        // Change must fire exactly when the setter reports a change.
        QCOMPARE(change.count(), changed ? 1 : 0);
    }

    void leapDayToACommonYearIsRefused()
    {
        TCalendar kalender;
        kalender.SetCalendarDate(QDate(2024, 2, 29));
        // 29 February 2023 does not exist, so SetYear refuses instead of moving to the 28th as
        // PrevYear does.
        QVERIFY(!kalender.SetYear(2023));
        QCOMPARE(kalender.CalendarDate(), QDate(2024, 2, 29));
        QVERIFY(kalender.SetYear(2028));
        QCOMPARE(kalender.CalendarDate(), QDate(2028, 2, 29));
    }

    void aClickOnADayTellsClickAndChange()
    {
        TCalendar kalender;
        kalender.resize(207, 150);
        kalender.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kalender));
        // Created after the window is shown, so only the click is counted.
        QSignalSpy change(&kalender, &TCalendar::Change);
        QSignalSpy click(&kalender, &TCalendar::Click);
        auto *view = kalender.findChild<QTableView *>();
        QVERIFY(view);
        // Find the cell of the 10th of the month shown.
        QModelIndex cell;
        // Row 0 holds the day names, so it is skipped. Rows are scanned from the top, and the
        // inner break plus the outer loop's check stop at the first cell reading 10.
        for (int r = 0; r < view->model()->rowCount() && !cell.isValid(); ++r)
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                const QModelIndex i = view->model()->index(r, c);
                if (r > 0 && i.data().toInt() == 10) {
                    cell = i;
                    break;
                }
            }
        QVERIFY(cell.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        // Starting from 31 January, a click on the 10th must set that date and send one Click and
        // one Change.
        QCOMPARE(kalender.CalendarDate(), QDate(2024, 1, 10));
        QCOMPARE(click.count(), 1);
        QCOMPARE(change.count(), 1);
    }

    // In any font at hand, at the window's size of text, the grid asks
    // for no more than its columns' writing needs, and at that width shows
    // all seven columns, each day's number and name whole within its cell.
    void everyColumnShowsWhole_data()
    {
        QTest::addColumn<QString>("family");
        for (const QString &family : latinFamilies())
            QTest::newRow(qPrintable(family)) << family;
    }
    void everyColumnShowsWhole()
    {
        QFETCH(QString, family);
        QFont font(family);
        font.setPixelSize(11);
        QWidget window;
        window.setFont(font);
        TCalendar kalender(&window);
        kalender.SetCalendarDate(QDate(2024, 3, 31));
        // Sized to the calendar's own minimum width, so the fit is checked at the narrowest width
        // it asks for.
        kalender.resize(kalender.minimumSizeHint().width(), 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *view = kalender.findChild<QTableView *>();
        QVERIFY(view);
        // The grid must not be scrolled sideways, or a cell could fit only because part of the
        // grid is out of view.
        QCOMPARE(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->minimum());
        const QRect shown = view->viewport()->rect();
        for (int row = 0; row < view->model()->rowCount(); ++row)
            for (int column = 0; column < 7; ++column) {
                const QModelIndex cell = view->model()->index(row, column);
                const QRect rect = view->visualRect(cell);
                // The cell's own font, with unset attributes filled from the view's font, is the
                // one its text is drawn with, so it is the one measured.
                const QFont drawn = qvariant_cast<QFont>(cell.data(Qt::FontRole)).resolve(view->font());
                const QString text = cell.data().toString();
                const QString where = QStringLiteral("row %1, column %2 \"%3\"").arg(row).arg(column).arg(text);
                QVERIFY2(shown.contains(rect), qPrintable(where));
                QVERIFY2(QFontMetrics(drawn).horizontalAdvance(text) <= rect.width(), qPrintable(where));
                QVERIFY2(QFontMetrics(drawn).height() <= rect.height(), qPrintable(where));
            }
    }

    // Only the month's own days are written: around March 2024 (Friday the
    // 1st) the cells of 26 to 29 February and of April stay empty.
    void onlyTheMonthsDays()
    {
        TCalendar kalender;
        kalender.SetCalendarDate(QDate(2024, 3, 15));
        kalender.resize(207, 150);
        kalender.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kalender));
        auto *view = kalender.findChild<QTableView *>();
        QVERIFY(view);
        // Grabs the viewport once, then counts a cell as written when more than one colour appears
        // inside it.
        const QImage page = view->viewport()->grab().toImage();
        const auto written = [&](int row, int column) {
            QSet<QRgb> seen;
            // Inset by one pixel on each side, so anything drawn along the cell's edge does not
            // count as writing.
            const QRect cell = view->visualRect(view->model()->index(row, column)).adjusted(1, 1, -1, -1);
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    seen.insert(page.pixel(x, y));
            return seen.size() > 1;
        };
        // With 1 March on a Friday, row 1 holds 26 to 29 February and then 1 to 3 March. Rows 2 to
        // 5 run 4–10, 11–17, 18–24 and 25–31, so row 5 is full and row 6 holds only April.
        const QList<bool> firstWeek{false, false, false, false, true, true, true};
        const QList<bool> lastWeek{true, true, true, true, true, true, true};
        const QList<bool> april{false, false, false, false, false, false, false};
        for (int column = 0; column < 7; ++column) {
            QCOMPARE(written(1, column), firstWeek.at(column));
            QCOMPARE(written(5, column), lastWeek.at(column));
            QCOMPARE(written(6, column), april.at(column));
        }
    }
};

KRONU_TEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
