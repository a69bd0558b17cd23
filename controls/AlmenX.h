#pragma once

#include "platform/canvas.h"
#include "platform/colors.h"

#include <QObject>
#include <QString>

#include <optional>

// The utility component: small general routines behind one object. Numbers
// read leniently out of typed text and text cleaned for a purpose; colours
// as HTML text; rectangles moved and zoomed; the names of weekdays and
// months in three languages.
//
// A digit is one of "0" to "9" and a letter one of "A" to "Z" or "a" to "z";
// no other character belongs to any character set of these routines. Only
// the names depend on the component (its Sprog); the other routines keep
// nothing between calls.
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

private:
    TSprog FSprog = Dansk;
};
