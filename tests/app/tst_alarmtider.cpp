#include "alarmtider.h"

#include <QTest>
#include <QTimeZone>

#include <optional>

namespace {

// A moment written as the wall clock shows it: "dd.MM.yyyy HH:mm".
qint64 moment(const QString &tekst)
{
    const QDate dag = QDate::fromString(tekst.section(u' ', 0, 0), QStringLiteral("dd.MM.yyyy"));
    const QTime tid = QTime::fromString(tekst.section(u' ', 1, 1), QStringLiteral("HH:mm"));
    if (!dag.isValid() || !tid.isValid())
        qFatal("not a moment: %s", qPrintable(tekst));
    return urMinut(dag, tid.hour(), tid.minute());
}

QString tekst(qint64 minut)
{
    const QDate dag = QDate::fromJulianDay(minut / (24 * 60));
    const QTime tid = QTime(0, 0).addSecs(minut % (24 * 60) * 60);
    return dag.toString(QStringLiteral("dd.MM.yyyy")) + u' ' + tid.toString(QStringLiteral("HH:mm"));
}

// Copenhagen's clock, with its daylight-saving changes.
QDateTime koebenhavn(const QString &tekst)
{
    const QTimeZone zone("Europe/Copenhagen");
    QDateTime t = QDateTime::fromString(tekst, QStringLiteral("dd.MM.yyyy HH:mm"));
    t.setTimeZone(zone);
    return t;
}

// The program around the unit, step by step:
//   "hent T"          the table built at T (a start, Ctrl+O, an alarm saved);
//   "hent T bedt S"   asked for at S while an alarm fired, built at T;
//   "se T"            the clock looked at at T: on a new day its table is
//                     built first; the table's alarms fire, one at a time,
//                     until none is due;
//   "se T til U"      the clock looked at at T: the first alarm due fires,
//                     and its sound lasts until U;
//   "gaa T U"         the clock runs on Copenhagen's clock from T to U and
//                     is looked at each minute, T and U too;
//   "ny NAME"         an alarm file added to the folder, at its end.
// The log holds "T: NAME for M" for each firing at T for the moment M.
struct Kørsel
{
    QStringList mappe;
    TAlarmVagt vagt;
    QStringList tabel;
    QStringList log;
    // The most moments fired for that were kept at once.
    qsizetype flestFyret = 0;

    void hent(qint64 nu, qint64 bedt)
    {
        vagt.nyTabel(nu, bedt);
        tabel.clear();
        for (const QString &navn : std::as_const(mappe))
            if (vagt.iTabel(navn))
                tabel << navn;
        if (tabel.isEmpty())
            vagt.hvil(nu);
    }

    void se(qint64 nu, std::optional<qint64> lydTil = std::nullopt)
    {
        if (vagt.nyDag(nu))
            hent(nu, nu);
        if (tabel.isEmpty())
            return; // the alarm timer is off
        while (const auto f = vagt.naeste(tabel, nu)) {
            const QString navn = tabel.at(f->plads);
            log << tekst(nu) + ": " + navn + " for " + tekst(f->moment);
            // A date alarm's files go when it has fired.
            const bool dato = TAlarmTid::fraNavn(navn)->art() == TAlarmTid::Dato;
            if (dato)
                mappe.removeAll(navn);
            if (!vagt.fyret(navn, f->moment) || dato)
                tabel.removeAt(f->plads);
            flestFyret = std::max(flestFyret, vagt.antalFyret());
            if (lydTil)
                break;
        }
        if (!lydTil)
            vagt.kigget(nu);
        if (tabel.isEmpty())
            vagt.hvil(lydTil.value_or(nu));
    }

    void trin(const QString &t)
    {
        const QString ord = t.section(u' ', 0, 0);
        const QString resten = t.section(u' ', 1);
        if (ord == u"ny") {
            mappe << resten;
        } else if (ord == u"hent") {
            const qint64 nu = moment(resten.section(u' ', 0, 1));
            hent(nu, resten.contains(u"bedt") ? moment(resten.section(u' ', 3, 4)) : nu);
        } else if (ord == u"se") {
            const qint64 nu = moment(resten.section(u' ', 0, 1));
            se(nu, resten.contains(u"til") ? std::optional(moment(resten.section(u' ', 3, 4))) : std::nullopt);
        } else if (ord == u"gaa") {
            const QDateTime til = koebenhavn(resten.section(u' ', 2, 3));
            for (QDateTime t = koebenhavn(resten.section(u' ', 0, 1)); t <= til; t = t.addSecs(60))
                se(urMinut(t));
        } else {
            qFatal("not a step: %s", qPrintable(t));
        }
    }
};

QStringList kør(const QStringList &mappe, const QStringList &trin)
{
    Kørsel k;
    k.mappe = mappe;
    for (const QString &t : trin)
        k.trin(t);
    return k.log;
}

// A firing at its own moment, and one late.
QString fyr(const QString &t, const QString &navn)
{
    return t + ": " + navn + " for " + t;
}

QString sent(const QString &t, const QString &navn, const QString &moment)
{
    return t + ": " + navn + " for " + moment;
}

} // namespace

class TestAlarmtider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Which names are alarms', and of which kind.
    void kindByName_data()
    {
        QTest::addColumn<QString>("navn");
        QTest::addColumn<int>("art"); // -1: no alarm
        QTest::newRow("daily") << "0000-00-00-07-30.txt" << int(TAlarmTid::Daglig);
        QTest::newRow("daily, month and day not read") << "0000-xx-yy-07-30.txt" << int(TAlarmTid::Daglig);
        QTest::newRow("date") << "2026-12-24-18-05.txt" << int(TAlarmTid::Dato);
        QTest::newRow("yearly") << "3016-12-24-08-00.txt" << int(TAlarmTid::Aarlig);
        QTest::newRow("any extension") << "3016-12-24-08-00.alarm" << int(TAlarmTid::Aarlig);
        QTest::newRow("four parts") << "0000-00-07-30.txt" << -1;
        QTest::newRow("hour 24") << "0000-00-00-24-00.txt" << -1;
        QTest::newRow("minute 60") << "0000-00-00-12-60.txt" << -1;
        QTest::newRow("date, day no number") << "2026-12-xx-12-00.txt" << -1;
        QTest::newRow("no year") << "xxxx-12-24-12-00.txt" << -1;
    }
    void kindByName()
    {
        QFETCH(QString, navn);
        QFETCH(int, art);
        const auto tid = TAlarmTid::fraNavn(navn);
        QCOMPARE(tid ? int(tid->art()) : -1, art);
    }

    // Each row runs the clock over an interval; the rule decides alone.
    void firesOnceForEachMoment_data()
    {
        QTest::addColumn<QStringList>("mappe");
        QTest::addColumn<QStringList>("trin");
        QTest::addColumn<QStringList>("log");
        const QString daglig = "0000-00-00-23-59.txt";
        const QString dato = "2026-03-07-23-59.txt";
        const QString aarlig = "3016-03-07-23-59.txt";

        // Midnight: looked at before it and after it.
        for (const QString &navn : {daglig, dato, aarlig}) {
            QTest::addRow("%s, looked at 23:58 and 00:01", qPrintable(navn))
                << QStringList{navn} << QStringList{"hent 07.03.2026 23:00", "se 07.03.2026 23:58", "se 08.03.2026 00:01"}
                << QStringList{"08.03.2026 00:01: " + navn + " for 07.03.2026 23:59"};
            QTest::addRow("%s, looked at 23:59 and 00:01", qPrintable(navn))
                << QStringList{navn} << QStringList{"hent 07.03.2026 23:00", "se 07.03.2026 23:59", "se 08.03.2026 00:01"}
                << QStringList{"07.03.2026 23:59: " + navn + " for 07.03.2026 23:59"};
            QTest::addRow("%s, built after its minute", qPrintable(navn))
                << QStringList{navn} << QStringList{"hent 08.03.2026 00:00", "se 08.03.2026 00:01"} << QStringList{};
        }
        QTest::newRow("the day before its date, then its date")
            << QStringList{"2026-03-08-00-01.txt"}
            << QStringList{"hent 07.03.2026 23:00", "se 07.03.2026 23:59", "hent 08.03.2026 00:00", "se 08.03.2026 00:00",
                           "se 08.03.2026 00:02"}
            << QStringList{"08.03.2026 00:02: 2026-03-08-00-01.txt for 08.03.2026 00:01"};
        // Late ones in the order of their moments, one moment in the
        // table's order.
        QTest::newRow("a year's end")
            << QStringList{"3016-12-31-23-59.txt", "0000-00-00-23-59.txt", "2026-12-31-23-58.txt",
                           "2027-01-01-00-00.txt", "2026-12-31-23-59.txt"}
            << QStringList{"hent 31.12.2026 23:00", "se 31.12.2026 23:57", "hent 01.01.2027 00:02 bedt 31.12.2026 23:57",
                           "se 01.01.2027 00:02"}
            << QStringList{"01.01.2027 00:02: 2026-12-31-23-58.txt for 31.12.2026 23:58",
                           "01.01.2027 00:02: 3016-12-31-23-59.txt for 31.12.2026 23:59",
                           "01.01.2027 00:02: 0000-00-00-23-59.txt for 31.12.2026 23:59",
                           "01.01.2027 00:02: 2026-12-31-23-59.txt for 31.12.2026 23:59",
                           "01.01.2027 00:02: 2027-01-01-00-00.txt for 01.01.2027 00:00"};
        // A yearly 29 February is due only in a leap year; a date alarm of
        // a day that does not exist never.
        QTest::newRow("29 February, a common year")
            << QStringList{"3016-02-29-08-00.txt", "2027-02-29-08-00.txt"}
            << QStringList{"hent 28.02.2027 07:00", "se 28.02.2027 23:59", "hent 01.03.2027 00:00", "se 01.03.2027 09:00"}
            << QStringList{};
        QTest::newRow("29 February, a leap year")
            << QStringList{"3016-02-29-08-00.txt"}
            << QStringList{"hent 29.02.2028 07:00", "se 29.02.2028 08:00", "se 01.03.2028 09:00"}
            << QStringList{"29.02.2028 08:00: 3016-02-29-08-00.txt for 29.02.2028 08:00"};
        QTest::newRow("29 February, the clock two days ahead")
            << QStringList{"3016-02-29-08-00.txt"}
            << QStringList{"hent 29.02.2028 07:00", "se 29.02.2028 07:30", "se 02.03.2028 10:00"}
            << QStringList{"02.03.2028 10:00: 3016-02-29-08-00.txt for 29.02.2028 08:00"};
        QTest::newRow("29 February, the clock from 2096 to 2104")
            << QStringList{"3016-02-29-08-00.txt"}
            << QStringList{"hent 29.02.2096 07:00", "se 29.02.2096 07:30", "se 01.01.2104 10:00",
                           "hent 29.02.2104 07:00", "se 29.02.2104 08:00"}
            << QStringList{"01.01.2104 10:00: 3016-02-29-08-00.txt for 29.02.2096 08:00",
                           "29.02.2104 08:00: 3016-02-29-08-00.txt for 29.02.2104 08:00"};
        // The clock shows 03:00 after 01:59, and 02:00 again after 02:59.
        QTest::newRow("spring: the hour the clock skips")
            << QStringList{"0000-00-00-02-30.txt", "2026-03-29-02-00.txt", "3016-03-29-02-59.txt"}
            << QStringList{"hent 29.03.2026 01:00", "se 29.03.2026 01:59", "se 29.03.2026 03:00"}
            << QStringList{"29.03.2026 03:00: 2026-03-29-02-00.txt for 29.03.2026 02:00",
                           "29.03.2026 03:00: 0000-00-00-02-30.txt for 29.03.2026 02:30",
                           "29.03.2026 03:00: 3016-03-29-02-59.txt for 29.03.2026 02:59"};
        QTest::newRow("autumn: the hour the clock shows twice, Ctrl+O in it")
            << QStringList{"0000-00-00-02-30.txt", "2026-10-25-02-45.txt", "0000-00-00-03-00.txt"}
            << QStringList{"hent 25.10.2026 01:00", "se 25.10.2026 02:30", "se 25.10.2026 02:59", "se 25.10.2026 02:00",
                           "hent 25.10.2026 02:10", "se 25.10.2026 02:30", "se 25.10.2026 02:45", "se 25.10.2026 03:00"}
            << QStringList{"25.10.2026 02:30: 0000-00-00-02-30.txt for 25.10.2026 02:30",
                           "25.10.2026 02:59: 2026-10-25-02-45.txt for 25.10.2026 02:45",
                           "25.10.2026 03:00: 0000-00-00-03-00.txt for 25.10.2026 03:00"};
        // Jumps: once for the latest moment that went by, also a new day's:
        // its table looks back to the end of the last one, whether the tick
        // or Ctrl+O builds it.
        const QStringList tre{"0000-00-00-10-00.txt", "2026-03-07-10-00.txt", "3016-03-08-09-00.txt"};
        const QStringList dagFrem{"08.03.2026 09:30: 0000-00-00-10-00.txt for 07.03.2026 10:00",
                                  "08.03.2026 09:30: 2026-03-07-10-00.txt for 07.03.2026 10:00",
                                  "08.03.2026 09:30: 3016-03-08-09-00.txt for 08.03.2026 09:00",
                                  "08.03.2026 10:00: 0000-00-00-10-00.txt for 08.03.2026 10:00"};
        QTest::newRow("a day ahead")
            << tre << QStringList{"hent 07.03.2026 09:00", "se 07.03.2026 09:30", "se 08.03.2026 09:30", "se 08.03.2026 10:00"}
            << dagFrem;
        QTest::newRow("a day ahead, Ctrl+O")
            << tre
            << QStringList{"hent 07.03.2026 09:00", "se 07.03.2026 09:30", "se 08.03.2026 09:30", "hent 08.03.2026 09:30",
                           "se 08.03.2026 10:00"}
            << dagFrem;
        QTest::newRow("a day ahead, Ctrl+O before the tick")
            << tre
            << QStringList{"hent 07.03.2026 09:00", "se 07.03.2026 09:30", "hent 08.03.2026 09:30", "se 08.03.2026 09:30",
                           "se 08.03.2026 10:00"}
            << dagFrem;
        QTest::newRow("a week ahead, Ctrl+O")
            << tre
            << QStringList{"hent 07.03.2026 09:00", "se 07.03.2026 09:30", "se 14.03.2026 11:00", "hent 14.03.2026 11:00",
                           "se 15.03.2026 10:00"}
            << QStringList{"14.03.2026 11:00: 2026-03-07-10-00.txt for 07.03.2026 10:00",
                           "14.03.2026 11:00: 3016-03-08-09-00.txt for 08.03.2026 09:00",
                           "14.03.2026 11:00: 0000-00-00-10-00.txt for 14.03.2026 10:00",
                           "15.03.2026 10:00: 0000-00-00-10-00.txt for 15.03.2026 10:00"};
        // Back: a moment fired for does not come again, whatever Ctrl+O,
        // while it is of today or yesterday; a week back the clock has let
        // go of it.
        const QStringList fremOgTilbage{"07.03.2026 10:00: 0000-00-00-10-00.txt for 07.03.2026 10:00",
                                        "07.03.2026 10:00: 2026-03-07-10-00.txt for 07.03.2026 10:00"};
        for (const int dage : {1, 7}) {
            const QString dag = QDate(2026, 3, 7).addDays(dage).toString("dd.MM.yyyy");
            QTest::addRow("%d days back, Ctrl+O", dage)
                << tre
                << QStringList{"hent 07.03.2026 09:00", "se 07.03.2026 10:00", "hent " + dag + " 09:30",
                               "se " + dag + " 10:00", "hent 07.03.2026 09:00", "se 07.03.2026 09:59",
                               "se 07.03.2026 10:00", "hent 07.03.2026 10:00", "se 07.03.2026 11:00"}
                << fremOgTilbage
                       + QStringList{dag + " 10:00: 3016-03-08-09-00.txt for 08.03.2026 09:00",
                                     dag + " 10:00: 0000-00-00-10-00.txt for " + dag + " 10:00"}
                       + (dage == 1 ? QStringList{}
                                    : QStringList{"07.03.2026 10:00: 0000-00-00-10-00.txt for 07.03.2026 10:00"});
        }
        QTest::newRow("23:55 fired, Ctrl+O at 00:01, the clock back to 23:50")
            << QStringList{"0000-00-00-23-55.txt"}
            << QStringList{"hent 07.03.2026 23:00", "se 07.03.2026 23:55", "hent 08.03.2026 00:01", "se 07.03.2026 23:50",
                           "se 07.03.2026 23:56", "hent 07.03.2026 23:52", "se 08.03.2026 00:01",
                           "hent 08.03.2026 00:02", "se 08.03.2026 23:55"}
            << QStringList{"07.03.2026 23:55: 0000-00-00-23-55.txt for 07.03.2026 23:55",
                           "08.03.2026 23:55: 0000-00-00-23-55.txt for 08.03.2026 23:55"};
        // A sound of 23:58 that ends at 00:01, with 23:59 alarms behind it.
        const QStringList bagLyd{"0000-00-00-23-58.txt", "0000-00-00-23-59.txt", "2026-03-07-23-59.txt",
                                 "3016-03-07-23-59.txt"};
        const QStringList sene{"08.03.2026 00:01: 0000-00-00-23-59.txt for 07.03.2026 23:59",
                               "08.03.2026 00:01: 2026-03-07-23-59.txt for 07.03.2026 23:59",
                               "08.03.2026 00:01: 3016-03-07-23-59.txt for 07.03.2026 23:59"};
        const QString foer = "07.03.2026 23:58: 0000-00-00-23-58.txt for 07.03.2026 23:58";
        // The next day the daily ones are in its table, with or without
        // Ctrl+O: at 23:59 the one of 23:58 fires late.
        const QStringList naesteDag{"08.03.2026 23:59: 0000-00-00-23-58.txt for 08.03.2026 23:58",
                                    "08.03.2026 23:59: 0000-00-00-23-59.txt for 08.03.2026 23:59"};
        QTest::newRow("a sound past midnight")
            << bagLyd
            << QStringList{"hent 07.03.2026 23:00", "se 07.03.2026 23:58", "se 08.03.2026 00:01", "se 08.03.2026 23:59"}
            << QStringList{foer} + sene + naesteDag;
        QTest::newRow("a sound past midnight, Ctrl+O before it")
            << bagLyd
            << QStringList{"hent 07.03.2026 23:00", "hent 07.03.2026 23:57", "se 07.03.2026 23:58", "se 08.03.2026 00:01",
                           "se 08.03.2026 23:59"}
            << QStringList{foer} + sene + naesteDag;
        QTest::newRow("a sound past midnight, Ctrl+O during it")
            << bagLyd
            << QStringList{"hent 07.03.2026 23:00", "se 07.03.2026 23:58", "hent 08.03.2026 00:01 bedt 07.03.2026 23:59",
                           "se 08.03.2026 00:01", "se 08.03.2026 23:59"}
            << QStringList{foer} + sene + naesteDag;
        QTest::newRow("a sound past midnight, Ctrl+O after it")
            << bagLyd
            << QStringList{"hent 07.03.2026 23:00", "se 07.03.2026 23:58", "se 08.03.2026 00:01", "hent 08.03.2026 00:02",
                           "se 08.03.2026 00:03", "se 08.03.2026 23:59"}
            << QStringList{foer} + sene + naesteDag;
        // Saved during the last alarm's sound, for the minute the sound
        // began in: the table is empty when the save is handled, at the
        // sound's end (as input waits for it), or in the minute after; or
        // the save asked for the table while the alarm fired.
        const QStringList foerste{"07.03.2026 10:00: 0000-00-00-10-00.txt for 07.03.2026 10:00"};
        for (const QString handled : {"10:01", "10:02", "10:03"}) {
            const QString t = "07.03.2026 " + handled;
            QTest::addRow("saved during the last one's sound to 10:01, handled at %s", qPrintable(handled))
                << QStringList{"0000-00-00-10-00.txt"}
                << QStringList{"hent 07.03.2026 09:00", "se 07.03.2026 10:00 til 07.03.2026 10:01",
                               "ny 2026-03-07-10-00.txt", "hent " + t, "se " + t}
                << foerste
                       + (handled == QLatin1String("10:03")
                              ? QStringList{}
                              : QStringList{t + ": 2026-03-07-10-00.txt for 07.03.2026 10:00"});
        }
        QTest::newRow("saved during the last one's sound, the table asked for meanwhile")
            << QStringList{"0000-00-00-10-00.txt"}
            << QStringList{"hent 07.03.2026 09:00", "ny 2026-03-07-10-00.txt", "se 07.03.2026 10:00 til 07.03.2026 10:01",
                           "hent 07.03.2026 10:01 bedt 07.03.2026 10:00", "se 07.03.2026 10:01"}
            << foerste + QStringList{"07.03.2026 10:01: 2026-03-07-10-00.txt for 07.03.2026 10:00"};
        QTest::newRow("saved later for a past minute while the table is empty")
            << QStringList{"0000-00-00-10-00.txt"}
            << QStringList{"hent 07.03.2026 09:00", "se 07.03.2026 10:00 til 07.03.2026 10:01",
                           "ny 2026-03-07-10-00.txt", "ny 2026-03-07-10-30.txt", "hent 07.03.2026 10:31",
                           "se 07.03.2026 10:31"}
            << foerste;
        QTest::newRow("saved for the present minute while the table is empty")
            << QStringList{}
            << QStringList{"hent 07.03.2026 09:00", "ny 2026-03-07-10-30.txt", "hent 07.03.2026 10:30",
                           "se 07.03.2026 10:30"}
            << QStringList{"07.03.2026 10:30: 2026-03-07-10-30.txt for 07.03.2026 10:30"};
    }
    void firesOnceForEachMoment()
    {
        QFETCH(QStringList, mappe);
        QFETCH(QStringList, trin);
        QFETCH(QStringList, log);
        QCOMPARE(kør(mappe, trin), log);
    }

    // A clock left running for days: each day's table comes at midnight
    // by itself, and every kind fires on its day, at 00:00 and 23:59 too.
    // Ctrl+O at any minute changes nothing; a sound or a jump only the
    // minute an alarm comes in, late and once.
    void everyDayItsAlarms_data()
    {
        QTest::addColumn<QStringList>("mappe");
        QTest::addColumn<QStringList>("trin");
        QTest::addColumn<QStringList>("log");
        QVERIFY2(koebenhavn("29.03.2026 01:59").addSecs(60).time() == QTime(3, 0),
                 "no daylight-saving change in Europe/Copenhagen: is tzdata installed?");

        const QString d00 = "0000-00-00-00-00.txt";
        const QString d12 = "0000-00-00-12-00.txt";
        const QString d2359 = "0000-00-00-23-59.txt";
        const QString dato00 = "2026-03-08-00-00.txt";
        const QString dato2359 = "2026-03-08-23-59.txt";
        const QString aar00 = "3016-03-09-00-00.txt";
        const QString aar2359 = "3016-03-09-23-59.txt";
        const QStringList alle{d00, d12, d2359, dato00, dato2359, aar00, aar2359};
        const QString start = "hent 07.03.2026 09:00";
        const QString slut = " 10.03.2026 12:00";
        // Each day's firings, from the first day's noon to the fourth's.
        const QStringList dag1{fyr("07.03.2026 12:00", d12), fyr("07.03.2026 23:59", d2359)};
        const QStringList nat1{fyr("08.03.2026 00:00", d00), fyr("08.03.2026 00:00", dato00)};
        const QStringList dag2{fyr("08.03.2026 12:00", d12)};
        const QStringList nat2{fyr("08.03.2026 23:59", d2359), fyr("08.03.2026 23:59", dato2359),
                               fyr("09.03.2026 00:00", d00), fyr("09.03.2026 00:00", aar00)};
        const QStringList resten{fyr("09.03.2026 12:00", d12), fyr("09.03.2026 23:59", d2359),
                                 fyr("09.03.2026 23:59", aar2359), fyr("10.03.2026 00:00", d00),
                                 fyr("10.03.2026 12:00", d12)};
        const QStringList alt = dag1 + nat1 + dag2 + nat2 + resten;

        QTest::newRow("three days running") << alle << QStringList{start, "gaa 07.03.2026 09:00" + slut} << alt;
        for (const QString t : {"07.03.2026 23:58", "07.03.2026 23:59", "08.03.2026 00:00", "08.03.2026 00:01",
                                "08.03.2026 12:00", "08.03.2026 23:59", "09.03.2026 00:00", "10.03.2026 00:00"}) {
            for (const bool foerTick : {true, false}) {
                const qint64 m = moment(t);
                QTest::addRow("Ctrl+O at %s, %s the tick", qPrintable(t), foerTick ? "before" : "after")
                    << alle
                    << QStringList{start, "gaa 07.03.2026 09:00 " + tekst(foerTick ? m - 1 : m), "hent " + t,
                                   "gaa " + tekst(foerTick ? m : m + 1) + slut}
                    << alt;
            }
        }

        // The 23:59 alarm's sound lasts to 00:01: the other of its minute
        // and those of 00:00 come then, in the order of their moments.
        const QStringList lydNat{fyr("08.03.2026 23:59", d2359), sent("09.03.2026 00:01", dato2359, "08.03.2026 23:59"),
                                 sent("09.03.2026 00:01", d00, "09.03.2026 00:00"),
                                 sent("09.03.2026 00:01", aar00, "09.03.2026 00:00")};
        const QStringList tilLyd{start, "gaa 07.03.2026 09:00 08.03.2026 23:58",
                                 "se 08.03.2026 23:59 til 09.03.2026 00:01"};
        QTest::newRow("a sound across midnight")
            << alle << tilLyd + QStringList{"gaa 09.03.2026 00:01" + slut} << dag1 + nat1 + dag2 + lydNat + resten;
        QTest::newRow("a sound across midnight, Ctrl+O during it")
            << alle << tilLyd + QStringList{"hent 09.03.2026 00:01 bedt 09.03.2026 00:00", "gaa 09.03.2026 00:01" + slut}
            << dag1 + nat1 + dag2 + lydNat + resten;
        QTest::newRow("a sound across midnight, Ctrl+O after it")
            << alle
            << tilLyd + QStringList{"gaa 09.03.2026 00:01 09.03.2026 00:01", "hent 09.03.2026 00:02",
                                    "gaa 09.03.2026 00:02" + slut}
            << dag1 + nat1 + dag2 + lydNat + resten;

        // The clock looked at again at t after the steps, and with Ctrl+O
        // just before.
        const auto medOgUdenCtrlO = [&](const QString &navn, const QStringList &foer, const QString &t,
                                        const QStringList &log) {
            QTest::newRow(qPrintable(navn)) << alle << foer + QStringList{"gaa " + t + slut} << log;
            QTest::addRow("%s, Ctrl+O before the tick", qPrintable(navn))
                << alle << foer + QStringList{"hent " + t, "gaa " + t + slut} << log;
        };
        // A day ahead from 11:00: what went by fires late, once each.
        medOgUdenCtrlO("a day ahead", {start, "gaa 07.03.2026 09:00 07.03.2026 11:00"}, "08.03.2026 11:00",
                  QStringList{sent("08.03.2026 11:00", d12, "07.03.2026 12:00"),
                              sent("08.03.2026 11:00", d2359, "07.03.2026 23:59"),
                              sent("08.03.2026 11:00", d00, "08.03.2026 00:00"),
                              sent("08.03.2026 11:00", dato00, "08.03.2026 00:00")}
                      + dag2 + nat2 + resten);
        // Midnight went by while nothing was left in the table and no tick
        // looked (a suspend from 23:59 to 00:30): the new day's 00:00 comes
        // late.
        medOgUdenCtrlO("suspended across midnight", {start, "gaa 07.03.2026 09:00 07.03.2026 23:59"}, "08.03.2026 00:30",
                  dag1
                      + QStringList{sent("08.03.2026 00:30", d00, "08.03.2026 00:00"),
                                    sent("08.03.2026 00:30", dato00, "08.03.2026 00:00")}
                      + dag2 + nat2 + resten);
        // Started with the clock a day ahead, then set right: the day's
        // own table, the date alarm of the next day on its day.
        medOgUdenCtrlO("started a day ahead, set back", {"hent 08.03.2026 09:00", "se 08.03.2026 09:00"},
                  "07.03.2026 09:00", alt);
        // Back a day, or across midnight: what fired does not come again.
        medOgUdenCtrlO("back a day", {start, "gaa 07.03.2026 09:00 08.03.2026 12:30"}, "07.03.2026 12:30", alt);
        medOgUdenCtrlO("back across midnight", {start, "gaa 07.03.2026 09:00 08.03.2026 00:05"}, "07.03.2026 23:50", alt);

        // Spring: 02:00 to 02:59 do not come on the 29th.
        const QString s0230 = "0000-00-00-02-30.txt";
        const QString foraarDato = "2026-03-29-02-30.txt";
        const QString foraarAar = "3016-03-30-00-00.txt";
        QTest::newRow("spring")
            << QStringList{d00, s0230, d2359, foraarDato, foraarAar}
            << QStringList{"hent 28.03.2026 09:00", "gaa 28.03.2026 09:00 31.03.2026 03:00"}
            << QStringList{fyr("28.03.2026 23:59", d2359), fyr("29.03.2026 00:00", d00),
                           sent("29.03.2026 03:00", s0230, "29.03.2026 02:30"),
                           sent("29.03.2026 03:00", foraarDato, "29.03.2026 02:30"), fyr("29.03.2026 23:59", d2359),
                           fyr("30.03.2026 00:00", d00), fyr("30.03.2026 00:00", foraarAar),
                           fyr("30.03.2026 02:30", s0230), fyr("30.03.2026 23:59", d2359),
                           fyr("31.03.2026 00:00", d00), fyr("31.03.2026 02:30", s0230)};
        // Autumn: 02:00 to 02:59 come twice on the 25th, the alarms once.
        const QString efteraarDato = "2026-10-25-02-30.txt";
        const QString efteraarAar = "3016-10-26-00-00.txt";
        QTest::newRow("autumn")
            << QStringList{d00, s0230, d2359, efteraarDato, efteraarAar}
            << QStringList{"hent 24.10.2026 09:00", "gaa 24.10.2026 09:00 27.10.2026 03:00"}
            << QStringList{fyr("24.10.2026 23:59", d2359), fyr("25.10.2026 00:00", d00), fyr("25.10.2026 02:30", s0230),
                           fyr("25.10.2026 02:30", efteraarDato), fyr("25.10.2026 23:59", d2359),
                           fyr("26.10.2026 00:00", d00), fyr("26.10.2026 00:00", efteraarAar),
                           fyr("26.10.2026 02:30", s0230), fyr("26.10.2026 23:59", d2359),
                           fyr("27.10.2026 00:00", d00), fyr("27.10.2026 02:30", s0230)};
    }
    void everyDayItsAlarms()
    {
        QFETCH(QStringList, mappe);
        QFETCH(QStringList, trin);
        QFETCH(QStringList, log);
        QCOMPARE(kør(mappe, trin), log);
    }

    // A clock that runs for weeks keeps the moments fired for of two days
    // at most: with an alarm every ten minutes, 288. Set back within a day,
    // none fires again.
    void firedMomentsKeptForTwoDays()
    {
        Kørsel k;
        for (int i = 0; i < 144; ++i)
            k.mappe << QTime(0, 0).addSecs(i * 600).toString(QStringLiteral("'0000-00-00-'HH-mm'.txt'"));
        k.trin("hent 01.03.2026 00:00");
        k.trin("gaa 01.03.2026 00:00 08.03.2026 23:59");
        QCOMPARE(k.log.size(), 8 * 144);
        QCOMPARE(k.vagt.antalFyret(), 2 * 144);
        QCOMPARE(k.flestFyret, 2 * 144);

        k.trin("gaa 09.03.2026 00:00 09.03.2026 12:05");
        for (const QString tilbage : {"09.03.2026 00:05", "08.03.2026 12:05"}) {
            k.trin(QStringLiteral("gaa %1 09.03.2026 12:05").arg(tilbage));
            QCOMPARE(k.log.size(), 8 * 144 + 73);
        }
        k.trin("gaa 09.03.2026 12:06 09.03.2026 23:59");
        QCOMPARE(k.log.size(), 9 * 144);
        QCOMPARE(k.flestFyret, 2 * 144);
    }
};

QTEST_GUILESS_MAIN(TestAlarmtider)
#include "tst_alarmtider.moc"
