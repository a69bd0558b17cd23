#pragma once

#include "platform/canvas.h"
#include "platform/colors.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

class QLineEdit;

// The utility component: small general routines behind one object. Numbers
// read leniently out of typed text and text cleaned for a purpose; colours
// as HTML text; rectangles moved and zoomed; the names of weekdays and
// months in three languages, weekdays and week numbers; file names, folders
// and the trash; the clock's date and time as texts, date checks, and
// setting the computer's clock.
//
// A digit is one of "0" to "9" and a letter one of "A" to "Z" or "a" to "z";
// no other character belongs to any character set of these routines. Dates
// follow the Gregorian calendar (29 February 1900 does not exist), and the
// routines that reckon with a date take the years 1 to 9999. The names depend on
// the component's Sprog; nothing else is kept between calls, and every
// reading of the time comes from the program's one clock.
class TAlmenX : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TSprog Sprog READ Sprog WRITE SetSprog)

public:
    // The language of the weekday and month names.
    enum TSprog { Dansk, Engelsk, Tysk };
    Q_ENUM(TSprog)

    explicit TAlmenX(QObject *owner = nullptr);

    TSprog Sprog() const { return FSprog; }
    void SetSprog(TSprog value) { FSprog = value; }

    // ---- Numbers read out of typed text

    // The digits of the text, wherever they stand, read as one number;
    // negative when the text begins with "-". No digit gives 0; a digit run
    // above 2147483647 gives no value. "-12a3" gives -123, "1-2" gives 12.
    static std::optional<qint32> EditInteger(const QString &EditS);
    // True when the text holds a character that is neither a digit nor "-".
    static bool ErrorInteger(const QString &EditS);
    // The digits of the text as one number, never negative; no digit gives 0,
    // a digit run above 2147483647 no value.
    static std::optional<qint32> EditPosInteger(const QString &EditS);
    // True when the text holds a character that is not a digit.
    static bool ErrorPosInteger(const QString &EditS);
    // As EditPosInteger, with values above 255 made 255.
    static std::optional<quint8> EditByte(const QString &EditS);
    // A decimal number: the digits, with the first "," or "." as the decimal
    // separator whatever the locale; negative when the first of the digits,
    // separators and minus signs is "-". "12.5 kr" gives 12.5, "-1.234,5"
    // gives -1.2345, a text without digits 0.
    static long double EditFloat(const QString &EditS);
    // The digits of the text without leading zeros, "0" when none is left:
    // "a4b05" gives "405". Any number of digits is kept.
    static QString GetPosTal(const QString &EditS);

    // ---- Text cleaned for a purpose

    // Digits and letters.
    static QString GetAZ(const QString &EditS);
    // A hexadecimal colour text: "#" and the hexadecimal digits of either
    // case, with "#" put in front when the result does not begin with it. An
    // empty text gives "#"; "ff 85 0a" gives "#ff850a". The result cleans to
    // itself.
    static QString Get16Tal(const QString &EditS);
    // Digits and ",".
    static QString Floatkon(const QString &S);
    // Digits, with leading zeros kept; a text whose value is zero (or that has
    // no digit) gives an empty text. "a007" gives "007".
    static QString IntegerKon(const QString &S);
    // Digits and blanks.
    static QString TelefonKon(const QString &S);
    // An amount with exactly two decimals after the comma, by position only:
    // "12" gives "12,00", "12,5" gives "12,50", "12,345" gives "12,34", ",5"
    // gives "0,50". An empty text gives "0,00", or an empty text when empty
    // is true.
    static QString Decimal2Kon(const QString &S, bool empty);
    // The number of digits in the text.
    static qint32 AntalTal(const QString &S);
    // Replaces every repCh in S by withCh (case counts).
    static void ReplaceChar(QString &S, QChar repCh, QChar withCh);

    // ---- Colours and rectangles

    // The colour's red (lowest byte), green and blue; clNone leaves the three
    // as they were.
    static void HentRGB(TColor F, quint8 &R, quint8 &G, quint8 &B);
    // "#RRGGBB" with upper-case digits, taken byte by byte (clBtnFace gives
    // "#0F0000"); clNone gives "#000000".
    static QString GetHtmlFarve(TColor col);
    // R moved by FlytX to the right and FlytY down.
    static TRect MoveRect(const TRect &R, qint32 FlytX, qint32 FlytY);
    // R widened by Zoom pixels on both sides and given the height that makes
    // width / height equal to Regu, spread evenly above and below (rounded,
    // halves to even). No rectangle for Regu 0, or when a side would fall
    // outside the range of int.
    static std::optional<TRect> ZoomRect(const TRect &R, qint32 Zoom, double Regu);

    // ---- Weekday and month names

    // The weekday's name in the language: 1 is Monday, 0 and 7 are Sunday;
    // any other number gives an empty text.
    static QString DagNavn(int Dag, TSprog sprog);
    // The month's name in the language, 1 to 12; any other number gives an
    // empty text.
    static QString MaanedNavn(int Maaned, TSprog sprog);
    // The names in Sprog.
    QString GetDag(int Dag) const { return DagNavn(Dag, FSprog); }
    QString GetMaaned(int Maaned) const { return MaanedNavn(Maaned, FSprog); }
    // The weekday of a name in any of the three languages, without regard to
    // case: 1 (Monday) to 7 (Sunday), 8 when the name is not found. The
    // earlier spellings "Thuesday", "Sontag", "Mitwoch", "Frietag" and
    // "Samtag" are found too.
    static quint8 GetDagByte(const QString &Dag);
    // The month of a name in any of the three languages, without regard to
    // case: 1 to 12, 0 when the name is not found ("Marz" is found too).
    static quint8 GetMaanedByte(const QString &Maaned);

    // ---- Weekdays, week numbers and days

    // The weekday of the date: its name in Sprog, 0 (Sunday) to 6 (Saturday),
    // or 1 (Monday) to 7 (Sunday). An invalid date-time gives an empty text
    // or -1.
    QString GetDayInWeek(const QDateTime &dt) const;
    static int GetWeekDay(const QDateTime &dt);
    static int GetUgeDag(const QDateTime &dt);
    // The weekday's name of the date in Sprog; empty when there is no such date.
    QString DayInWeekAnyDate(qint32 Dag, qint32 Maaned, qint32 Aar) const;
    // The component's own week number (not the ISO week): week 1 begins on
    // the first Monday of January, the days before it are week 0, and the
    // weeks run on through the year (31 December 2024 is in week 53). Dag may
    // run past the end of the month. -1 for a year outside 1 to 9999.
    static qint32 GetWeek(qint32 Dag, qint32 Maaned, qint32 Aar);
    // Days from 30 December 1899 to the date; no value when there is no such
    // date.
    static std::optional<qint32> AntalDage(qint32 Dag, qint32 Maaned, qint32 Aar);
    // The number of days in the month, 0 when Maaned is not 1 to 12.
    static qint32 AntalDageIMaaned(qint32 Aar, qint32 Maaned);
    // True when the day lies within the month (any year).
    static bool EksisterDato(qint32 Dag, qint32 Maaned, qint32 Aar);

    // ---- File names, folders and the trash (paths with "/")

    // Moves the file to the desktop's trash, from where it can be restored.
    // False, touching nothing, for a folder or a missing file.
    static bool SendToRecycleBin(const QString &AFileName);
    // The name of the path's last folder when that folder exists, else an
    // empty text. A name with a full stop at the end of the path is taken as a
    // file: "/data/Breve/brev.rtf", "/data/Breve/" and "/data/Breve" all
    // give "Breve".
    static QString GetBibliotek(const QString &FNavn);
    // The file name part's text from its first full stop on is replaced by
    // "." and Ext; folders are left as they are. "a.b.c" with "rtf" gives
    // "a.rtf", "brev" gives "brev.rtf".
    static QString SetExt(const QString &Ext, const QString &FNavn);
    // The text after the first full stop of the file name part.
    static QString GetExt(const QString &FNavn);
    // The path without the file name part's text from its first full stop on.
    static QString NoExt(const QString &FNavn);
    // The file name part before its first full stop.
    static QString FilCaption(const QString &FNavn);
    // Each of \ / : * ? < > | and the double quote becomes "_", so the name
    // fits every file system.
    static QString FilenameControl(const QString &S);
    // Deletes for good the files directly in Bib whose names match the
    // pattern Ext (wildcards without regard to case); a link is deleted, never
    // what it points to, and folders stay. With MedBib the emptied folder is
    // removed as well, and the result says whether it was; without, true. An
    // empty Bib ("/" included) deletes nothing and gives false.
    static bool DeleteFiles(const QString &Bib, const QString &Ext, bool MedBib);
    // The entries of the folder that are not plain folders; 0 for a missing
    // folder or an empty name.
    static qint32 CountFiles(const QString &Bib);
    // Removes the plain folders below Dir, deepest and last first, with their
    // files; Dir and the files directly in it stay. Stops at a folder it
    // cannot remove (one holding a hidden folder or a link, say). True when
    // Dir exists and holds no plain folder afterwards. A wait cursor shows
    // meanwhile.
    static bool DeleteDir(const QString &Dir);

    // ---- The clock's date and time, each routine reading it once

    // The parts as decimal text without leading zeros: year, month, day of the
    // month, hour, minute, second, millisecond; and the month's and the
    // weekday's names in Sprog.
    static QString AAr();
    static QString MaanedIAar();
    static QString DagIMaaned();
    static QString Time();
    static QString Minut();
    static QString Sekund();
    static QString MilliSekund();
    QString Maaned() const;
    QString Dag() const;
    // Year, month (1 to 12) and day of the month (1 to 31).
    static qint32 GetYear();
    static int GetMonth();
    static int GetDate();
    // "Klokken 9:5", "09.05", "05 03 2024", "05.03.2024", "Tirsdag 5 Marts
    // 2024" (names in Sprog) and "2024-03-05_09-05".
    static QString Klokken();
    static QString Tid();
    static QString Dato();
    static QString MaskDD();
    QString DagDato() const;
    static QString GetDateStempel();
    // The number as text; 0 gives an empty text.
    static QString GetDato(int Dato);
    static QString GetAar(qint32 Aar);

    // ---- Date checks

    // True when the text reads as the date DD?MM?YYYY: ten characters at
    // least, digits in the eight digit places, and a date that exists.
    static bool DatoMaskKon(const QString &S);
    // True for an empty text and for one holding eight digits and two "-".
    static bool DBdatoKontrol(const QString &S);
    // Cleans the edit's text for the form DD-MM-YYYY: a text with something
    // else than "-" as its 3rd or 6th character is emptied, and characters
    // other than digits and "-" are removed. False when anything was; the
    // caret goes to the end.
    static bool DBdatoKon(QLineEdit &Edi);

    // ---- The computer's clock

    // Sets the computer's clock to today's date (read now) at the local time
    // T:M:S. False, with the reason in *fejl, for a time outside the day or
    // one that the change to summer time skips, and when the clock cannot be
    // set (that needs the right to set the time).
    static bool SetTime(int T, int M, int S, QString *fejl = nullptr);

private:
    TSprog FSprog = Dansk;
};
