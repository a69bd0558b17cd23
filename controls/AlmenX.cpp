#include "AlmenX.h"

#include "platform/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The characters of the text that the test keeps, in their order.
template<typename Keep>
QString kept(const QString &s, Keep keep)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s)
        if (keep(c))
            out += c;
    return out;
}

QString digitsOf(const QString &s)
{
    return kept(s, isDigit);
}

// A run of digits without its leading zeros ("" for zero).
QStringView significant(QStringView digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

// The value of a run of digits, or none above 2147483647.
std::optional<qint32> digitValue(const QString &digits)
{
    const QStringView s = significant(digits);
    if (s.size() > 10)
        return std::nullopt;
    const qint64 v = s.isEmpty() ? 0 : s.toLongLong();
    if (v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(v);
}

// Sunday first, as the weekday of a date counts from 0.
constexpr QStringView dagNavne[3][7] = {
    {u"Søndag", u"Mandag", u"Tirsdag", u"Onsdag", u"Torsdag", u"Fredag", u"Lørdag"},
    {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"},
    {u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag"},
};

constexpr QStringView maanedNavne[3][12] = {
    {u"Januar", u"Februar", u"Marts", u"April", u"Maj", u"Juni", u"Juli", u"August", u"September", u"Oktober",
     u"November", u"December"},
    {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September", u"October",
     u"November", u"December"},
    {u"Januar", u"Februar", u"März", u"April", u"Mai", u"Juni", u"Juli", u"August", u"September", u"Oktober",
     u"November", u"Dezember"},
};

// Spellings that earlier versions wrote, still found by the look-ups.
struct TidligereNavn
{
    QStringView navn;
    quint8 nummer;
};
constexpr TidligereNavn tidligereDage[] = {
    {u"Thuesday", 2}, {u"Mitwoch", 3}, {u"Frietag", 5}, {u"Samtag", 6}, {u"Sontag", 7},
};
constexpr TidligereNavn tidligereMaaneder[] = {{u"Marz", 3}};

// The column of a language; an unknown value reads as German.
int kolonne(TAlmenX::TSprog sprog)
{
    return sprog == TAlmenX::Dansk ? 0 : sprog == TAlmenX::Engelsk ? 1 : 2;
}

bool sammeNavn(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TAlmenX::TAlmenX(QObject *owner) : QObject(owner) {}

// ---------------------------------------------------------------- numbers

std::optional<qint32> TAlmenX::EditInteger(const QString &EditS)
{
    const std::optional<qint32> v = digitValue(digitsOf(EditS));
    if (v && EditS.startsWith(u'-'))
        return -*v;
    return v;
}

bool TAlmenX::ErrorInteger(const QString &EditS)
{
    return std::any_of(EditS.begin(), EditS.end(), [](QChar c) { return !isDigit(c) && c != u'-'; });
}

std::optional<qint32> TAlmenX::EditPosInteger(const QString &EditS)
{
    return digitValue(digitsOf(EditS));
}

bool TAlmenX::ErrorPosInteger(const QString &EditS)
{
    return std::any_of(EditS.begin(), EditS.end(), [](QChar c) { return !isDigit(c); });
}

std::optional<quint8> TAlmenX::EditByte(const QString &EditS)
{
    const std::optional<qint32> v = digitValue(digitsOf(EditS));
    if (!v)
        return std::nullopt;
    return quint8(std::min(*v, 255));
}

long double TAlmenX::EditFloat(const QString &EditS)
{
    const QString s = kept(EditS, [](QChar c) { return isDigit(c) || c == u',' || c == u'-' || c == u'.'; });
    bool separator = false;
    bool digit = false;
    std::string number;
    for (const QChar c : s) {
        if (isDigit(c)) {
            number += char(c.unicode());
            digit = true;
        } else if ((c == u',' || c == u'.') && !separator) {
            number += '.';
            separator = true;
        }
    }
    if (!digit)
        return 0;
    // Read the same in every locale.
    long double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too many digits for any floating-point number: infinite when the
        // whole part is not zero, else nothing left.
        const std::string whole = number.substr(0, number.find('.'));
        value = whole.find_first_not_of('0') != std::string::npos ? std::numeric_limits<long double>::infinity() : 0;
    }
    return s.startsWith(u'-') ? -value : value;
}

QString TAlmenX::GetPosTal(const QString &EditS)
{
    const QString digits = digitsOf(EditS);
    const QStringView s = significant(digits);
    return s.isEmpty() ? QStringLiteral("0") : s.toString();
}

// ---------------------------------------------------------------- text

QString TAlmenX::GetAZ(const QString &EditS)
{
    return kept(EditS, [](QChar c) { return isDigit(c) || isLetter(c); });
}

QString TAlmenX::Get16Tal(const QString &EditS)
{
    const QString s = kept(EditS, [](QChar c) { return c == u'#' || isHexDigit(c); });
    return s.startsWith(u'#') ? s : QStringLiteral("#") + s;
}

QString TAlmenX::Floatkon(const QString &S)
{
    return kept(S, [](QChar c) { return isDigit(c) || c == u','; });
}

QString TAlmenX::IntegerKon(const QString &S)
{
    const QString digits = digitsOf(S);
    return significant(digits).isEmpty() ? QString() : digits;
}

QString TAlmenX::TelefonKon(const QString &S)
{
    return kept(S, [](QChar c) { return isDigit(c) || c == u' '; });
}

QString TAlmenX::Decimal2Kon(const QString &S, bool empty)
{
    if (S.isEmpty())
        return empty ? QString() : QStringLiteral("0,00");
    QString work;
    int decimals = -1; // none before the first comma
    for (qsizetype i = 0; i < S.size(); ++i) {
        const bool last = i == S.size() - 1;
        work += S[i];
        if (S[i] == u',') {
            if (i == 0)
                work.prepend(u'0');
            if (last)
                return work + QStringLiteral("00");
            if (decimals < 0)
                decimals = 0;
        } else if (decimals >= 0) {
            ++decimals;
            if (decimals == 1 && last)
                return work + QStringLiteral("0");
            if (decimals == 2)
                return work;
        }
    }
    return work + QStringLiteral(",00");
}

qint32 TAlmenX::AntalTal(const QString &S)
{
    return qint32(std::count_if(S.begin(), S.end(), isDigit));
}

void TAlmenX::ReplaceChar(QString &S, QChar repCh, QChar withCh)
{
    S.replace(repCh, withCh, Qt::CaseSensitive);
}

// ---------------------------------------------------------------- colours and rectangles

void TAlmenX::HentRGB(TColor F, quint8 &R, quint8 &G, quint8 &B)
{
    if (F == clNone)
        return;
    R = quint8(F & 0xFF);
    G = quint8((F >> 8) & 0xFF);
    B = quint8((F >> 16) & 0xFF);
}

QString TAlmenX::GetHtmlFarve(TColor col)
{
    quint8 r = 0, g = 0, b = 0;
    HentRGB(col, r, g, b);
    const auto hex = [](quint8 v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    return QStringLiteral("#") + hex(r) + hex(g) + hex(b);
}

TRect TAlmenX::MoveRect(const TRect &R, qint32 FlytX, qint32 FlytY)
{
    // Added as 32-bit values that wrap around, never undefined.
    const auto plus = [](qint32 a, qint32 b) { return qint32(quint32(a) + quint32(b)); };
    return {plus(R.Left, FlytX), plus(R.Top, FlytY), plus(R.Right, FlytX), plus(R.Bottom, FlytY)};
}

std::optional<TRect> TAlmenX::ZoomRect(const TRect &R, qint32 Zoom, double Regu)
{
    if (Regu == 0)
        return std::nullopt;
    const long double w = qint64(R.Right) - R.Left;
    const long double h = qint64(R.Bottom) - R.Top;
    const long double d = ((w + 2.0L * Zoom) / Regu - h) / 2;
    constexpr long double lo = std::numeric_limits<qint32>::min();
    constexpr long double hi = std::numeric_limits<qint32>::max();
    if (!std::isfinite(d) || d < lo || d > hi)
        return std::nullopt;
    const qint64 dy = roundEven(d);
    const qint64 sides[4] = {qint64(R.Left) - Zoom, R.Top - dy, qint64(R.Right) + Zoom, R.Bottom + dy};
    for (const qint64 v : sides)
        if (v < lo || v > hi)
            return std::nullopt;
    return TRect{qint32(sides[0]), qint32(sides[1]), qint32(sides[2]), qint32(sides[3])};
}

// ---------------------------------------------------------------- names

QString TAlmenX::DagNavn(int Dag, TSprog sprog)
{
    if (Dag < 0 || Dag > 7)
        return QString();
    return dagNavne[kolonne(sprog)][Dag % 7].toString();
}

QString TAlmenX::MaanedNavn(int Maaned, TSprog sprog)
{
    if (Maaned < 1 || Maaned > 12)
        return QString();
    return maanedNavne[kolonne(sprog)][Maaned - 1].toString();
}

quint8 TAlmenX::GetDagByte(const QString &Dag)
{
    for (const auto &sprog : dagNavne)
        for (int d = 1; d <= 7; ++d)
            if (sammeNavn(Dag, sprog[d % 7]))
                return quint8(d);
    for (const TidligereNavn &t : tidligereDage)
        if (sammeNavn(Dag, t.navn))
            return t.nummer;
    return 8;
}

quint8 TAlmenX::GetMaanedByte(const QString &Maaned)
{
    for (const auto &sprog : maanedNavne)
        for (int m = 1; m <= 12; ++m)
            if (sammeNavn(Maaned, sprog[m - 1]))
                return quint8(m);
    for (const TidligereNavn &t : tidligereMaaneder)
        if (sammeNavn(Maaned, t.navn))
            return t.nummer;
    return 0;
}
