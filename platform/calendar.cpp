#include "calendar.h"

#include "platform/clock.h"

#include <QAbstractItemView>
#include <QLocale>
#include <QPainter>
#include <QTextCharFormat>

TCalendar::TCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    setLocale(QLocale(QLocale::Danish, QLocale::Denmark));
    setFirstDayOfWeek(Qt::Monday);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setNavigationBarVisible(false);
    setDateEditEnabled(false);
    setMinimumDate(QDate(1, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    // The day names in a smaller font: at the window's font the calendar
    // then asks for less than its 207-pixel column.
    QTextCharFormat header = headerTextFormat();
    QFont small = font();
    small.setPixelSize(9);
    header.setFont(small);
    setHeaderTextFormat(header);
    // Every day in the text colour of the visual style: the weekend gets no
    // red of its own, which no style's page could keep readable.
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        setWeekdayTextFormat(day, QTextCharFormat());

    setSelectedDate(Clock::today());
    connect(this, &QCalendarWidget::selectionChanged, this, &TCalendar::selectionChange);
    connect(this, &QCalendarWidget::clicked, this, &TCalendar::Click);
}

void TCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    if (date.month() == monthShown() && date.year() == yearShown()) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    // An empty cell on the calendar's page.
    if (const auto *view = findChild<QAbstractItemView *>())
        painter->fillRect(rect, view->palette().brush(QPalette::Base));
}

void TCalendar::selectionChange()
{
    if (!m_setting)
        Q_EMIT Change();
}

void TCalendar::SetCalendarDate(const QDate &date)
{
    if (!date.isValid() || date < minimumDate() || date > maximumDate())
        return;
    m_setting = true;
    setSelectedDate(date);
    setCurrentPage(date.year(), date.month());
    m_setting = false;
    Q_EMIT Change();
}

bool TCalendar::setElement(const QDate &date)
{
    if (!date.isValid() || date == CalendarDate() || date < minimumDate() || date > maximumDate())
        return false;
    SetCalendarDate(date);
    return true;
}

bool TCalendar::SetDay(int day)
{
    const QDate d = CalendarDate();
    if (day <= 0 || day > d.daysInMonth())
        return false;
    return setElement(QDate(d.year(), d.month(), day));
}

bool TCalendar::SetMonth(int month)
{
    const QDate d = CalendarDate();
    if (month <= 0 || month > 12)
        return false;
    return setElement(QDate(d.year(), month, d.day()));
}

bool TCalendar::SetYear(int year)
{
    const QDate d = CalendarDate();
    if (year <= 0)
        return false;
    return setElement(QDate(year, d.month(), d.day()));
}

void TCalendar::PrevMonth()
{
    SetCalendarDate(CalendarDate().addMonths(-1));
}

void TCalendar::NextMonth()
{
    SetCalendarDate(CalendarDate().addMonths(1));
}

void TCalendar::PrevYear()
{
    SetCalendarDate(CalendarDate().addYears(-1));
}

void TCalendar::NextYear()
{
    SetCalendarDate(CalendarDate().addYears(1));
}
