#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

// One alarm as held in memory: when it goes off, how it sounds, its title
// and its two files. The texts are the date and time as written in the
// alarm file, two digits each but the four of the year.
struct TAlarmRecord
{
    int aar = 0;        // 0 for a daily alarm, 3016 for a yearly one
    int maaned = 0;     // 1 to 12; 0 for a daily alarm
    int dag = 0;        // 1 to 31; 0 for a daily alarm
    int time = 0;       // 0 to 23
    int minut = 0;      // 0 to 59
    int alarmtype = 0;  // 0 daily ("Daglig"), 1 on a date ("Dato"), 2 every year ("Gentaget")
    int gentagelse = 0; // how many times the sound plays, 1 to 16
    int alarmfil = 0;   // index in the sound list; 0 or outside the list: no sound
    QString overskrift; // at most 36 characters
    QString tekstfilnavn; // the alarm text file, in alarmTekster
    QString filnavn;      // the alarm file, in alarmDir
    QString aarS;
    QString maanedS;
    QString dagS;
    QString timeS;
    QString minutS;
};

// A minute as the wall clock shows it, counted on from a fixed day. The
// hour the clock skips in spring is counted all the same and the hour it
// shows twice in autumn once, so that comparing two of these compares what
// the clock showed.
qint64 urMinut(QDate dag, int time, int minut);
qint64 urMinut(const QDateTime &t);

// When an alarm is due, read from its file name: year-month-day-hour-minute
// with any extension. Year 0 is a daily alarm, due every day at its time;
// 3016 one of every year, due on its month and day of each year that has
// that day (a 29 February only in leap years); any other year a date
// alarm, due once, on its date. The month and day of a daily alarm are not
// read.
class TAlarmTid
{
public:
    enum Art { Daglig, Dato, Aarlig };

    // Nothing when the name is no alarm's: fewer than five parts, a part
    // read that is no whole number, an hour above 23 or a minute above 59.
    static std::optional<TAlarmTid> fraNavn(const QString &navn);

    Art art() const { return m_art; }
    // The latest due moment not after `til`; nothing when none is.
    std::optional<qint64> senest(qint64 til) const;

private:
    TAlarmTid() = default;
    std::optional<qint64> paaDag(QDate dag) const;

    Art m_art = Daglig;
    int m_aar = 0;
    int m_maaned = 0;
    int m_dag = 0;
    int m_time = 0;
    int m_minut = 0;
};

// Decides which alarm of the table fires when, which alarms the table
// holds and when a new day needs its own table. It keeps the last moment
// looked at and the moments each alarm fired for, from the start of
// yesterday on (those of the tables that can be built again). An alarm
// fires when one of its due moments lies after the last moment looked at
// and not after now and it has not fired for that moment; when several
// went by, once, for the latest. The moments are the wall clock's minutes
// (urMinut).
class TAlarmVagt
{
public:
    // One alarm of the table due now: its position and the moment.
    struct Forfalden
    {
        int plads = -1;
        qint64 moment = 0;
        bool operator==(const Forfalden &) const = default;
    };

    // The table is built anew at `nu`; it was asked for at `bedt`, which is
    // earlier when the build had to wait for an alarm to fire. The present
    // minute and the one asked in are looked at again, so that an alarm
    // saved for them comes. The table reaches to the end of nu's day. The
    // first table of a later day also looks back to the end of the last
    // one, as no table held the moments between: a new day's alarm whose
    // moment went by before its table was built (a sound or a jump across
    // midnight, a suspend) fires late, once.
    void nyTabel(qint64 nu, qint64 bedt);
    // Whether `nu` lies outside the day of the last table built, ahead of
    // it or back before it: its own day's table is to be built.
    bool nyDag(qint64 nu) const;
    // The table holds no alarm from `nu` on, and only the next day is
    // watched for. The last moment looked at stays: a table built in that
    // minute or the next (a save or Ctrl+O given during the last alarm's
    // sound and handled when it ended) still takes the moments that went by
    // meanwhile. Later, the time the program stood idle counts as looked
    // at, so that an alarm saved for a minute of it does not come late; a
    // new day's moments do not, as no table held them.
    void hvil(qint64 nu);

    // Whether the alarm of this name belongs in the table: it has a due
    // moment after the last one looked at, up to the table's end, that it
    // has not fired for.
    bool iTabel(const QString &navn) const;
    // The one of `tabel` (the alarms' names in the table's order) to fire
    // at `nu`: of those due, the one of the earliest moment, and of one
    // moment the first in the table. Nothing when none is due.
    std::optional<Forfalden> naeste(const QStringList &tabel, qint64 nu) const;
    // The alarm fired for `moment`; whether it stays in the table, due
    // again later up to the table's end.
    bool fyret(const QString &navn, qint64 moment);
    // Nothing more is due at `nu`: looked at up to it, also when the clock
    // has gone back.
    void kigget(qint64 nu);

    std::optional<qint64> sidst() const { return m_sidst; }
    bool vaager() const { return m_vaager; }
    // How many moments fired for are kept.
    qsizetype antalFyret() const { return m_fyret.size(); }

private:
    // Whether the alarm has a due moment in (fra, til] it has not fired for.
    bool ufyret(const QString &navn, qint64 fra, qint64 til) const;

    std::optional<qint64> m_sidst;
    qint64 m_slut = 0;
    bool m_vaager = false;
    qint64 m_hvilFra = 0;
    QSet<std::pair<QString, qint64>> m_fyret;
};
