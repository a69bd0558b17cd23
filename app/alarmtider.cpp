/*
 * Alarm times are counted as minutes since Julian day 0 (day × 1440 + hour × 60 + minute).
 * TAlarmTid reads an alarm's kind and time from a year-month-day-hour-minute file name and finds
 * its latest due moment. TAlarmVagt keeps the window (m_sidst, m_slut] still to look at and the
 * (name, moment) pairs already fired. nyTabel resets the window, naeste picks the earliest unfired
 * due moment, fyret records a firing and kigget moves the window's start.
 */
#include "alarmtider.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

const qint64 minutterPrDag = 24 * 60;
// The year part that marks an alarm of every year, and the last year such
// an alarm is due in.
const int hvertAar = 3016;
// The longest run of years without a 29 February: 2097 to 2103.
const int flestAarUdenSkuddag = 8;

QDate dagen(qint64 minut)
{
    return QDate::fromJulianDay(minut / minutterPrDag);
}

} // namespace

qint64 urMinut(QDate dag, int time, int minut)
{
    // For Julian day 2460000 at 10:00: 2460000 × 1440 + 600 = 3542400600, and dagen divides back
    // to 2460000.
    return dag.toJulianDay() * minutterPrDag + time * 60 + minut;
}

qint64 urMinut(const QDateTime &t)
{
    return urMinut(t.date(), t.time().hour(), t.time().minute());
}

std::optional<TAlarmTid> TAlarmTid::fraNavn(const QString &navn)
{
    // For "0000-00-00-07-15" the parts are 0, 0, 0, 7, 15: every day at 07:15.
    const QStringList dele = QFileInfo(navn).completeBaseName().split(u'-');
    if (dele.size() < 5)
        return std::nullopt;
    const auto tal = [&dele](int i) -> std::optional<int> {
        bool ok = false;
        const int v = dele.at(i).toInt(&ok);
        return ok ? std::optional<int>(v) : std::nullopt;
    };
    TAlarmTid t;
    const auto aar = tal(0);
    const auto time = tal(3);
    const auto minut = tal(4);
    if (!aar || !time || !minut || *time < 0 || *time > 23 || *minut < 0 || *minut > 59)
        return std::nullopt;
    t.m_aar = *aar;
    t.m_time = *time;
    t.m_minut = *minut;
    // For year 0, month and day are never read, so they need not be numbers.
    if (*aar == 0)
        return t;
    const auto maaned = tal(1);
    const auto dag = tal(2);
    if (!maaned || !dag)
        return std::nullopt;
    t.m_art = *aar == hvertAar ? Aarlig : Dato;
    t.m_maaned = *maaned;
    t.m_dag = *dag;
    return t;
}

std::optional<qint64> TAlarmTid::paaDag(QDate dag) const
{
    switch (m_art) {
    case Daglig:
        break;
    case Dato:
        if (dag.year() != m_aar || dag.month() != m_maaned || dag.day() != m_dag)
            return std::nullopt;
        break;
    case Aarlig:
        if (dag.year() > hvertAar || dag.month() != m_maaned || dag.day() != m_dag)
            return std::nullopt;
        break;
    }
    return urMinut(dag, m_time, m_minut);
}

std::optional<qint64> TAlarmTid::senest(qint64 til) const
{
    const QDate dag = dagen(til);
    const auto foer = [til](std::optional<qint64> m) { return m && *m <= til; };
    switch (m_art) {
    case Daglig: {
        const auto iDag = paaDag(dag);
        // For an alarm at 07:15 with til today at 06:00, today's moment is still ahead, so
        // yesterday's 07:15 is returned.
        return foer(iDag) ? iDag : paaDag(dag.addDays(-1));
    }
    case Dato: {
        const auto m = paaDag(QDate(m_aar, m_maaned, m_dag));
        return foer(m) ? m : std::nullopt;
    }
    case Aarlig:
        // Up to 8 years back, so a 29 February alarm still reaches its latest leap year. A year
        // without that date yields no moment.
        for (int aar = dag.year(); aar >= dag.year() - flestAarUdenSkuddag; --aar) {
            const auto m = paaDag(QDate(aar, m_maaned, m_dag));
            if (foer(m))
                return m;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

void TAlarmVagt::nyTabel(qint64 nu, qint64 bedt)
{
    const qint64 fra = std::min(nu, bedt) - 1;
    // The old start is kept while watching, or when the new start is no later than when resting
    // began.
    const bool fraSidst = m_sidst && (m_vaager || fra <= m_hvilFra);
    qint64 sidst = fraSidst ? std::min(*m_sidst, fra) : fra;
    // When the old window ended before fra, the start goes back to that end, so the minutes in
    // between are still checked.
    if (m_sidst && m_slut < fra)
        sidst = std::min(sidst, m_slut);
    m_sidst = sidst;
    m_slut = urMinut(dagen(nu).addDays(1), 0, 0) - 1;
    m_vaager = true;
    // A moment before both the start of yesterday and the last one looked
    // at is looked at again only when the clock goes back more than a day.
    const qint64 glemt = std::min(sidst, urMinut(dagen(nu).addDays(-1), 0, 0));
    m_fyret.removeIf([glemt](const std::pair<QString, qint64> &f) { return f.second < glemt; });
}

bool TAlarmVagt::nyDag(qint64 nu) const
{
    // This is true when nu is past the end of today, or at or before yesterday's last minute,
    // which happens when the clock went back.
    return m_sidst && (nu > m_slut || nu <= m_slut - minutterPrDag);
}

void TAlarmVagt::hvil(qint64 nu)
{
    // Only the first minute of a rest is kept.
    if (m_vaager)
        m_hvilFra = nu;
    m_vaager = false;
}

bool TAlarmVagt::ufyret(const QString &navn, qint64 fra, qint64 til) const
{
    const auto tid = TAlarmTid::fraNavn(navn);
    if (!tid)
        return false;
    // Each step back passes a moment it fired for, so this ends soon.
    for (auto m = tid->senest(til); m && *m > fra; m = tid->senest(*m - 1))
        if (!m_fyret.contains({navn, *m}))
            return true;
    return false;
}

bool TAlarmVagt::iTabel(const QString &navn) const
{
    return m_sidst && ufyret(navn, *m_sidst, m_slut);
}

std::optional<TAlarmVagt::Forfalden> TAlarmVagt::naeste(const QStringList &tabel, qint64 nu) const
{
    // Without a start, only moments that are exactly nu count.
    const qint64 sidst = m_sidst.value_or(nu - 1);
    std::optional<Forfalden> foerst;
    for (int i = 0; i < tabel.size(); ++i) {
        const auto tid = TAlarmTid::fraNavn(tabel.at(i));
        const auto m = tid ? tid->senest(nu) : std::nullopt;
        if (!m || *m <= sidst || m_fyret.contains({tabel.at(i), *m}))
            continue;
        // The earliest moment wins; on a tie the lower index stays.
        if (!foerst || *m < foerst->moment)
            foerst = Forfalden{i, *m};
    }
    return foerst;
}

bool TAlarmVagt::fyret(const QString &navn, qint64 moment)
{
    m_fyret.insert({navn, moment});
    // This answers whether the same alarm has another unfired moment after both this one and
    // m_sidst, up to the end of today.
    return ufyret(navn, std::max(moment, m_sidst.value_or(moment)), m_slut);
}

void TAlarmVagt::kigget(qint64 nu)
{
    m_sidst = nu;
}
