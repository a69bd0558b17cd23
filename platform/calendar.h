#pragma once

#include <QCalendarWidget>
#include <QDate>

// A month calendar that holds one date: weeks begin on Monday, the day
// names are Danish whatever the locale, no week numbers and no navigation
// bar of its own (the page's buttons move it), only the days of the month
// shown, all in the text colour. It starts on the clock source's today.
//
// Change is sent after every change of the date, by the user or by the
// program, and whenever the whole date is set, even to the date it holds.
// Click is sent when the user clicks a day.
class TCalendar : public QCalendarWidget
{
    Q_OBJECT
    Q_PROPERTY(QDate CalendarDate READ CalendarDate WRITE SetCalendarDate NOTIFY Change)

public:
    explicit TCalendar(QWidget *parent = nullptr);

    QDate CalendarDate() const { return selectedDate(); }
    // Sets the whole date; Change follows even when it is the same date.
    // An invalid date changes nothing.
    void SetCalendarDate(const QDate &date);

    int Day() const { return CalendarDate().day(); }
    int Month() const { return CalendarDate().month(); }
    int Year() const { return CalendarDate().year(); }
    // The element setters leave the date as it is, and send nothing, for a
    // value of 0 or below, for the value the date has, for a month above
    // 12, for a day the shown month lacks, a year above 9999, and for a
    // value that with the other elements makes no date (day 31 kept while
    // the month becomes 4, 29 February while the year becomes a common
    // year). True when the date changed.
    bool SetDay(int day);
    bool SetMonth(int month);
    bool SetYear(int year);

    // One month or one year back or forward. The day stays, or is cut to
    // the last day of the new month (29 February becomes 28 February).
    void PrevMonth();
    void NextMonth();
    void PrevYear();
    void NextYear();

Q_SIGNALS:
    void Change();
    void Click();

protected:
    // The days before and after the month shown leave their cells empty.
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;
    void changeEvent(QEvent *event) override;

private:
    // Each column as narrow as its writing allows, in the fonts at hand.
    void fitCells();

    bool setElement(const QDate &date);
    void selectionChange();

    bool m_setting = false;
};
