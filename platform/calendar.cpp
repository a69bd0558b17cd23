#include "calendar.h"

#include "platform/clock.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QStyleOption>
#include <QTableView>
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

    fitCells();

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

void TCalendar::changeEvent(QEvent *event)
{
    QCalendarWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitCells();
}

void TCalendar::fitCells()
{
    // The grid's headers would keep every column as wide as the widest
    // glyph of the whole font, which in a font of many scripts (Noto Sans)
    // is more than a seventh of the calendar: the columns then no longer
    // fit and the first days of the week scroll out of sight. The cells
    // need only their own writing: the day names and the numbers 1 to 31,
    // each with the margins its cell draws around it.
    auto *view = findChild<QTableView *>();
    if (!view)
        return;
    const QFontMetrics days(view->font());
    const QFontMetrics names(headerTextFormat().font());
    int width = 0;
    for (int day = 1; day <= 31; ++day)
        width = qMax(width, days.horizontalAdvance(QString::number(day)));
    for (int column = 0; column < view->model()->columnCount(); ++column)
        width = qMax(width, names.horizontalAdvance(view->model()->index(0, column).data().toString()));
    QStyleOption option;
    option.initFrom(view);
    const int margin = (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, view) + 1) * 2;
    view->horizontalHeader()->setMinimumSectionSize(width + margin);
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
