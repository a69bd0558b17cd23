/*
 * Helpers of TAlmenX in five groups: numbers read out of edited text, strings filtered down to
 * allowed characters, colour and rectangle arithmetic, weekday and month names in Danish, English
 * and German, and dates, file names, folders and today's clock as text. The number readers share
 * digitsOf, significant and digitValue, so each joins all digits of the text wherever they stand
 * and caps values at 32 bits. The name look-ups share one table per kind, indexed by kolonne, plus
 * the older spellings. DeleteDir works by calling sidsteMappe over and over, with DeleteFiles
 * emptying one folder at a time. The clock methods read Clock::today or Clock::now on each call.
 */
#include "AlmenX.h"

#include "platform/clock.h"
#include "platform/listings.h"
#include "platform/numbers.h"
#include "platform/systemclock.h"
#include "platform/trash.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Only ASCII letters count, so GetAZ drops æ, ø and å.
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
    // Example: "0042" gives "42", and "000" gives "", which callers read as zero.
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

// The value of a run of digits, or none above 2147483647.
std::optional<qint32> digitValue(const QString &digits)
{
    // Leading zeros go first, so a 13-character "0000000000042" still fits. More than 10
    // significant digits can never fit in 32 bits, and a 10-digit run is checked next:
    // "2147483648" gives none.
    const QStringView s = significant(digits);
    if (s.size() > 10)
        return std::nullopt;
    // An empty run, from text without digits, reads as 0 and not as none.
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

// The rows follow kolonne: Danish, English, German.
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
    // Day numbers run from Monday 1 to Sunday 7, as GetDagByte returns them; month numbers run
    // from 1 to 12.
    quint8 nummer;
};
constexpr TidligereNavn tidligereDage[] = {
    {u"Thuesday", 2}, {u"Mitwoch", 3}, {u"Frietag", 5}, {u"Samtag", 6}, {u"Sontag", 7},
};
constexpr TidligereNavn tidligereMaaneder[] = {{u"Marz", 3}};

// The column of a language; an unknown value reads as German.
int kolonne(TAlmenX::TSprog sprog)
{
    // Dansk is 0, Engelsk is 1, and every other value is 2.
    return sprog == TAlmenX::Dansk ? 0 : sprog == TAlmenX::Engelsk ? 1 : 2;
}

bool sammeNavn(QStringView a, QStringView b)
{
    // Case is ignored, so "MANDAG" matches "Mandag".
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TAlmenX::TAlmenX(QObject *owner) : QObject(owner) {}

// ---------------------------------------------------------------- numbers

std::optional<qint32> TAlmenX::EditInteger(const QString &EditS)
{
    // All digits of the text are joined, and the sign comes only from the first character: "-1a2"
    // gives -12, "1-2" gives 12. Too many digits give none.
    const std::optional<qint32> v = digitValue(digitsOf(EditS));
    if (v && EditS.startsWith(u'-'))
        return -*v;
    return v;
}

bool TAlmenX::ErrorInteger(const QString &EditS)
{
    // Empty text is no error. A minus sign anywhere passes this check, even where EditInteger
    // ignores it.
    return std::any_of(EditS.begin(), EditS.end(), [](QChar c) { return !isDigit(c) && c != u'-'; });
}

std::optional<qint32> TAlmenX::EditPosInteger(const QString &EditS)
{
    return digitValue(digitsOf(EditS));
}

bool TAlmenX::ErrorPosInteger(const QString &EditS)
{
    // Empty text is no error here either.
    return std::any_of(EditS.begin(), EditS.end(), [](QChar c) { return !isDigit(c); });
}

std::optional<quint8> TAlmenX::EditByte(const QString &EditS)
{
    const std::optional<qint32> v = digitValue(digitsOf(EditS));
    if (!v)
        return std::nullopt;
    // Values from 256 up to 2147483647 become 255, so "300" gives 255. Larger runs still give
    // none.
    return quint8(std::min(*v, 255));
}

long double TAlmenX::EditFloat(const QString &EditS)
{
    const QString s = kept(EditS, [](QChar c) { return isDigit(c) || c == u',' || c == u'-' || c == u'.'; });
    bool separator = false;
    bool digit = false;
    std::string number;
    // The first comma or point becomes the decimal point, and later ones and every minus sign are
    // dropped: "1.234,5" reads as "1.2345".
    for (const QChar c : s) {
        if (isDigit(c)) {
            number += char(c.unicode());
            digit = true;
        } else if ((c == u',' || c == u'.') && !separator) {
            number += '.';
            separator = true;
        }
    }
    // Text such as "-," or "abc" holds no digit and gives 0.
    if (!digit)
        return 0;
    // Read the same in every locale.
    long double value = 0;
    // std::from_chars does not depend on the locale, so a comma in the text never changes the
    // result.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too many digits for any floating-point number: infinite when the
        // whole part is not zero, else nothing left.
        const std::string whole = number.substr(0, number.find('.'));
        value = whole.find_first_not_of('0') != std::string::npos ? std::numeric_limits<long double>::infinity() : 0;
    }
    // The sign comes from the filtered text, so "a-3" gives -3.
    return s.startsWith(u'-') ? -value : value;
}

QString TAlmenX::GetPosTal(const QString &EditS)
{
    const QString digits = digitsOf(EditS);
    const QStringView s = significant(digits);
    // Unlike digitValue there is no size limit: "007" gives "7", and text without digits gives
    // "0".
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
    // A "#" is kept wherever it stands, and one is put in front only when the kept text does not
    // already begin with one.
    return s.startsWith(u'#') ? s : QStringLiteral("#") + s;
}

QString TAlmenX::Floatkon(const QString &S)
{
    // Points are dropped, so "1.5" becomes "15".
    return kept(S, [](QChar c) { return isDigit(c) || c == u','; });
}

QString TAlmenX::IntegerKon(const QString &S)
{
    const QString digits = digitsOf(S);
    // Leading zeros stay unless the digits are all zeros: "007" stays "007", while "00" becomes
    // empty.
    return significant(digits).isEmpty() ? QString() : digits;
}

QString TAlmenX::TelefonKon(const QString &S)
{
    return kept(S, [](QChar c) { return isDigit(c) || c == u' '; });
}

QString TAlmenX::Decimal2Kon(const QString &S, bool empty)
{
    // With `empty` set, empty text stays empty; otherwise it becomes "0,00".
    if (S.isEmpty())
        return empty ? QString() : QStringLiteral("0,00");
    QString work;
    int decimals = -1; // none before the first comma
    // The text is copied until the second character after the first comma, which cuts off any
    // further decimals without rounding: "3,456" gives "3,45", "3,4" gives "3,40", "3," gives
    // "3,00" and ",5" gives "0,50".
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
            // Any character after the first comma counts as a decimal, not only digits.
            ++decimals;
            if (decimals == 1 && last)
                return work + QStringLiteral("0");
            if (decimals == 2)
                return work;
        }
    }
    // No comma was found, so "12" gives "12,00".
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
    // For clNone the outputs are left as the caller set them; GetHtmlFarve sets them to 0 first,
    // so clNone gives "#000000".
    if (F == clNone)
        return;
    // Red is in the low byte and blue in bits 16 to 23: 0xFF8000 gives R 0x00, G 0x80 and B 0xFF,
    // which GetHtmlFarve writes as "#0080FF".
    R = quint8(F & 0xFF);
    G = quint8((F >> 8) & 0xFF);
    B = quint8((F >> 16) & 0xFF);
}

QString TAlmenX::GetHtmlFarve(TColor col)
{
    quint8 r = 0, g = 0, b = 0;
    HentRGB(col, r, g, b);
    // Each byte becomes two upper-case hex digits, padded with a zero.
    const auto hex = [](quint8 v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    return QStringLiteral("#") + hex(r) + hex(g) + hex(b);
}

TRect TAlmenX::MoveRect(const TRect &R, qint32 FlytX, qint32 FlytY)
{
    // Added as 32-bit values that wrap around, never undefined.
    const auto plus = [](qint32 a, qint32 b) { return qint32(quint32(a) + quint32(b)); };
    return {plus(R.Left, FlytX), plus(R.Top, FlytY), plus(R.Right, FlytX), plus(R.Bottom, FlytY)};
}

// The sides move out by Zoom, and top and bottom move by the same dy so that the new width over
// the new height is Regu. Example: 0,0,100,50 with Zoom 10 and Regu 2 gives d = (120 / 2 - 50) / 2
// = 5, which yields -10,-5,110,55, a rectangle 120 wide and 60 high.
std::optional<TRect> TAlmenX::ZoomRect(const TRect &R, qint32 Zoom, double Regu)
{
    // A ratio of zero would divide by zero. A NaN ratio is caught below, because d then is not
    // finite.
    if (Regu == 0)
        return std::nullopt;
    // The width and height are taken in 64 bits, so Right - Left cannot overflow.
    const long double w = qint64(R.Right) - R.Left;
    const long double h = qint64(R.Bottom) - R.Top;
    const long double d = ((w + 2.0L * Zoom) / Regu - h) / 2;
    constexpr long double lo = std::numeric_limits<qint32>::min();
    constexpr long double hi = std::numeric_limits<qint32>::max();
    if (!std::isfinite(d) || d < lo || d > hi)
        return std::nullopt;
    const qint64 dy = roundEven(d);
    // Each side is computed in 64 bits, and none is returned unless all four fit in 32 bits.
    const qint64 sides[4] = {qint64(R.Left) - Zoom, R.Top - dy, qint64(R.Right) + Zoom, R.Bottom + dy};
    for (const qint64 v : sides)
        if (v < lo || v > hi)
            return std::nullopt;
    return TRect{qint32(sides[0]), qint32(sides[1]), qint32(sides[2]), qint32(sides[3])};
}

// ---------------------------------------------------------------- names

QString TAlmenX::DagNavn(int Dag, TSprog sprog)
{
    // Both 0 and 7 give Sunday through % 7, so GetWeekDay's 0 to 6 and dayOfWeek's 1 to 7 both
    // work.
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
    // Every language is tried. d % 7 maps 7 onto the Sunday column, so the result runs from Monday
    // 1 to Sunday 7, and 8 means unknown.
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
    // 0 means no month matched.
    return 0;
}

// ---------------------------------------------------------------- weekdays, weeks and days

namespace {

bool skudaar(qint64 aar)
{
    // 1900 is no leap year, while 2000 and 2024 are.
    return (aar % 4 == 0 && aar % 100 != 0) || aar % 400 == 0;
}

// The date, when it exists in the years 1 to 9999.
std::optional<QDate> datoAf(qint32 dag, qint32 maaned, qint32 aar)
{
    // EksisterDato accepts any year, so the range is checked first and QDate is only built for a
    // real date.
    if (aar < 1 || aar > 9999 || !TAlmenX::EksisterDato(dag, maaned, aar))
        return std::nullopt;
    return QDate(aar, maaned, dag);
}

} // namespace

QString TAlmenX::GetDayInWeek(const QDateTime &dt) const
{
    const int d = GetWeekDay(dt);
    return d < 0 ? QString() : GetDag(d);
}

int TAlmenX::GetWeekDay(const QDateTime &dt)
{
    // dayOfWeek runs from Monday 1 to Sunday 7; % 7 turns Sunday into 0. An invalid time gives -1.
    return dt.isValid() ? dt.date().dayOfWeek() % 7 : -1;
}

int TAlmenX::GetUgeDag(const QDateTime &dt)
{
    return dt.isValid() ? dt.date().dayOfWeek() : -1;
}

QString TAlmenX::DayInWeekAnyDate(qint32 Dag, qint32 Maaned, qint32 Aar) const
{
    const std::optional<QDate> d = datoAf(Dag, Maaned, Aar);
    return d ? GetDag(d->dayOfWeek()) : QString();
}

// Weeks begin on the year's first Monday, and days before it are week 0. This is not the ISO week.
// The day number is not checked against the month.
qint32 TAlmenX::GetWeek(qint32 Dag, qint32 Maaned, qint32 Aar)
{
    if (Aar < 1 || Aar > 9999)
        return -1;
    // The first Monday of January, 1 to 7.
    const int mandag = (8 - QDate(Aar, 1, 1).dayOfWeek()) % 7 + 1;
    qint64 dage = 0;
    // Only whole months before Maaned are summed, and a month above 12 counts as December.
    for (int m = 1; m < std::min(Maaned, 12); ++m)
        dage += AntalDageIMaaned(Aar, m);
    const qint64 n = dage + Dag - mandag + 1;
    // In 2024 January 1 is a Monday, so 15 January gives n = 15, and (15 + 6) / 7 = 3.
    return n <= 0 ? 0 : qint32((n + 6) / 7);
}

std::optional<qint32> TAlmenX::AntalDage(qint32 Dag, qint32 Maaned, qint32 Aar)
{
    const std::optional<QDate> d = datoAf(Dag, Maaned, Aar);
    if (!d)
        return std::nullopt;
    // Days are counted from 30 December 1899, so 1 January 1900 gives 2.
    return qint32(QDate(1899, 12, 30).daysTo(*d));
}

qint32 TAlmenX::AntalDageIMaaned(qint32 Aar, qint32 Maaned)
{
    static constexpr qint32 dage[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 has 0 days, so EksisterDato rejects every day of it.
    if (Maaned < 1 || Maaned > 12)
        return 0;
    return Maaned == 2 && skudaar(Aar) ? 29 : dage[Maaned - 1];
}

bool TAlmenX::EksisterDato(qint32 Dag, qint32 Maaned, qint32 Aar)
{
    return Dag >= 1 && Dag <= AntalDageIMaaned(Aar, Maaned);
}

// ---------------------------------------------------------------- file names, folders and the trash

namespace {

// Where the file name part of a path begins.
qsizetype navnStart(const QString &path)
{
    // Only '/' separates folders. A path without one gives 0, and the whole string is the name.
    return path.lastIndexOf(u'/') + 1;
}

// The first full stop of the file name part, or -1.
qsizetype foerstePunktum(const QString &path)
{
    // The first point decides, so "a/b.tar.gz" has the extension "tar.gz", and "a/.bashrc" has
    // "bashrc" with NoExt giving "a/".
    return path.indexOf(u'.', navnStart(path));
}

// A folder that is no link and whose name does not begin with ".".
bool almindeligMappe(const QFileInfo &info)
{
    return info.isDir() && !info.isSymLink() && !info.fileName().startsWith(u'.');
}

// The plain folder of the folder that comes last in the listing order.
std::optional<QString> sidsteMappe(const QString &folder)
{
    const QDir dir(folder);
    // Listing::folders sets the order, which is walked from its end. Links and names that begin
    // with a point are skipped.
    const QStringList names = Listing::folders(folder);
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        if (almindeligMappe(QFileInfo(dir.filePath(*it))))
            return dir.filePath(*it);
    return std::nullopt;
}

} // namespace

bool TAlmenX::SendToRecycleBin(const QString &AFileName)
{
    if (!QFileInfo(AFileName).isFile())
        return false;
    return Trash::moveFile(AFileName);
}

QString TAlmenX::GetBibliotek(const QString &FNavn)
{
    QString path = FNavn;
    const qsizetype start = navnStart(path);
    // A point in the last part marks it as a file name, which is cut off. A folder named "v1.2" is
    // cut off the same way.
    if (path.indexOf(u'.', start) >= 0)
        path.truncate(start);
    if (path.endsWith(u'/'))
        path.chop(1);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return QString();
    // Example: "/home/a/b/x.txt" and "/home/a/b/" both give "b", provided that folder exists.
    return path.mid(navnStart(path));
}

QString TAlmenX::SetExt(const QString &Ext, const QString &FNavn)
{
    // All extensions are replaced, so "a.tar.gz" with "txt" gives "a.txt".
    return NoExt(FNavn) + QLatin1Char('.') + Ext;
}

QString TAlmenX::GetExt(const QString &FNavn)
{
    const qsizetype punktum = foerstePunktum(FNavn);
    return punktum < 0 ? QString() : FNavn.mid(punktum + 1);
}

QString TAlmenX::NoExt(const QString &FNavn)
{
    const qsizetype punktum = foerstePunktum(FNavn);
    return punktum < 0 ? FNavn : FNavn.left(punktum);
}

QString TAlmenX::FilCaption(const QString &FNavn)
{
    // Example: "/x/y/rapport.doc" gives "rapport".
    return NoExt(FNavn).mid(navnStart(FNavn));
}

QString TAlmenX::FilenameControl(const QString &S)
{
    QString out = S;
    for (QChar &c : out)
        if (QStringView(u"\\/:*?<>|\"").contains(c))
            c = u'_';
    return out;
}

bool TAlmenX::DeleteFiles(const QString &Bib, const QString &Ext, bool MedBib)
{
    QString bib = Bib;
    // Trailing slashes go, so "/" becomes empty and is refused.
    while (bib.endsWith(u'/'))
        bib.chop(1);
    if (bib.isEmpty())
        return false;
    // Names only: a pattern never reaches outside the folder.
    const QDir dir(bib);
    const QFileInfoList entries =
        dir.entryInfoList({Ext}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // A link is removed itself; a link to a folder counts as a folder.
    for (const QFileInfo &entry : entries)
        if (!entry.isDir())
            QFile::remove(entry.filePath());
    // QDir::rmdir removes only an empty folder. Failed file removals are not reported, so without
    // MedBib the result is always true.
    return MedBib ? QDir().rmdir(bib) : true;
}

qint32 TAlmenX::CountFiles(const QString &Bib)
{
    // An empty name names no folder (QDir would take the working folder).
    if (Bib.isEmpty())
        return 0;
    const QFileInfoList entries =
        QDir(Bib).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Files, links and folders whose names begin with a point are counted; plain folders are not.
    return qint32(std::count_if(entries.begin(), entries.end(), [](const QFileInfo &e) { return !almindeligMappe(e); }));
}

bool TAlmenX::DeleteDir(const QString &Dir)
{
    const QFileInfo dirInfo(Dir);
    // A link to a folder is refused, so nothing outside Dir is emptied through it.
    if (!dirInfo.isDir() || dirInfo.isSymLink())
        return false;
    // The wait cursor is set only when a QGuiApplication runs, so a console program can call this
    // too.
    const bool cursor = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    for (;;) {
        // Down the last plain folder of each level to one that holds none.
        std::optional<QString> dybest;
        // The walk follows the last plain folder on each level down to one that holds no plain
        // folder, and that one can then be emptied and removed.
        for (std::optional<QString> next = sidsteMappe(Dir); next; next = sidsteMappe(*next))
            dybest = next;
        if (!dybest)
            break;
        // If a hidden folder or a link to a folder remains inside, neither removal succeeds and
        // the loop stops instead of repeating.
        if (!DeleteFiles(*dybest, QStringLiteral("*"), true) && !QDir().rmdir(*dybest))
            break;
    }
    if (cursor)
        QGuiApplication::restoreOverrideCursor();
    // Success means that no plain folder is left below Dir. Dir itself and its own files remain.
    return !sidsteMappe(Dir);
}

// ---------------------------------------------------------------- the clock's date and time

QString TAlmenX::AAr()
{
    return QString::number(Clock::today().year());
}

QString TAlmenX::MaanedIAar()
{
    return QString::number(Clock::today().month());
}

QString TAlmenX::DagIMaaned()
{
    return QString::number(Clock::today().day());
}

QString TAlmenX::Time()
{
    // The hour has no leading zero, for example "9".
    return QString::number(Clock::now().time().hour());
}

QString TAlmenX::Minut()
{
    return QString::number(Clock::now().time().minute());
}

QString TAlmenX::Sekund()
{
    return QString::number(Clock::now().time().second());
}

QString TAlmenX::MilliSekund()
{
    return QString::number(Clock::now().time().msec());
}

QString TAlmenX::Maaned() const
{
    return GetMaaned(Clock::today().month());
}

QString TAlmenX::Dag() const
{
    // dayOfWeek passes Monday as 1 through Sunday as 7.
    return GetDag(Clock::today().dayOfWeek());
}

qint32 TAlmenX::GetYear()
{
    return Clock::today().year();
}

int TAlmenX::GetMonth()
{
    return Clock::today().month();
}

int TAlmenX::GetDate()
{
    return Clock::today().day();
}

QString TAlmenX::Klokken()
{
    const QTime t = Clock::now().time();
    // Neither part is padded, so 9:05 gives "Klokken 9:5".
    return QStringLiteral("Klokken %1:%2").arg(t.hour()).arg(t.minute());
}

QString TAlmenX::Tid()
{
    const QTime t = Clock::now().time();
    return twoDigits(t.hour()) + QLatin1Char('.') + twoDigits(t.minute());
}

QString TAlmenX::Dato()
{
    const QDate d = Clock::today();
    return twoDigits(d.day()) + QLatin1Char(' ') + twoDigits(d.month()) + QLatin1Char(' ') + QString::number(d.year());
}

QString TAlmenX::MaskDD()
{
    const QDate d = Clock::today();
    return twoDigits(d.day()) + QLatin1Char('.') + twoDigits(d.month()) + QLatin1Char('.') + QString::number(d.year());
}

QString TAlmenX::DagDato() const
{
    // Clock::today is read once, so the weekday and the date always agree.
    const QDate d = Clock::today();
    return GetDag(d.dayOfWeek()) + QLatin1Char(' ') + QString::number(d.day()) + QLatin1Char(' ') +
           GetMaaned(d.month()) + QLatin1Char(' ') + QString::number(d.year());
}

QString TAlmenX::GetDateStempel()
{
    const QDateTime nu = Clock::now();
    // Date and time come from one reading of Clock::now, so a stamp taken at midnight cannot join
    // one day's date with the next day's time.
    const auto Klok = [&nu] { return twoDigits(nu.time().hour()) + QLatin1Char('-') + twoDigits(nu.time().minute()); };
    const QDate d = nu.date();
    return QString::number(d.year()) + QLatin1Char('-') + twoDigits(d.month()) + QLatin1Char('-') +
           twoDigits(d.day()) + QLatin1Char('_') + Klok();
}

QString TAlmenX::GetDato(int Dato)
{
    // Zero stands for no value and gives empty text.
    return Dato == 0 ? QString() : QString::number(Dato);
}

QString TAlmenX::GetAar(qint32 Aar)
{
    return Aar == 0 ? QString() : QString::number(Aar);
}

// ---------------------------------------------------------------- date checks

bool TAlmenX::DatoMaskKon(const QString &S)
{
    if (S.size() < 10)
        return false;
    // The layout is dd?mm?yyyy: places 2 and 5 may hold any character, and anything after the
    // tenth is ignored. "31.02.2024" fails because that date does not exist.
    for (const int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!isDigit(S[i]))
            return false;
    return EksisterDato(S.mid(0, 2).toInt(), S.mid(3, 2).toInt(), S.mid(6, 4).toInt());
}

bool TAlmenX::DBdatoKontrol(const QString &S)
{
    // Only counts are checked, 8 digits and 2 dashes in any place, and empty text passes.
    return S.isEmpty() || (AntalTal(S) == 8 && S.count(u'-') == 2);
}

bool TAlmenX::DBdatoKon(QLineEdit &Edi)
{
    QString text = Edi.text();
    if (text.isEmpty())
        return true;
    bool result = true;
    // A character other than '-' at place 2 or 5 clears the whole field. Otherwise only other
    // characters are removed: "12-0a" becomes "12-0", and the result is false.
    if ((text.size() > 2 && text[2] != u'-') || (text.size() > 5 && text[5] != u'-')) {
        text.clear();
        result = false;
    } else {
        const QString cleaned = kept(text, [](QChar c) { return isDigit(c) || c == u'-'; });
        result = cleaned.size() == text.size();
        text = cleaned;
    }
    Edi.setText(text);
    // The caret goes to the end of the corrected text.
    Edi.setCursorPosition(int(text.size()));
    return result;
}

// ---------------------------------------------------------------- the computer's clock

bool TAlmenX::SetTime(int T, int M, int S, QString *fejl)
{
    // An hour above 23 or a minute or second above 59 makes the time invalid.
    const QTime tid(T, M, S);
    const QDateTime instant(Clock::today(), tid);
    // A time outside the day, or in the hour that the change to summer time
    // skips, is no instant of today.
    if (!tid.isValid() || !instant.isValid() || instant.time() != tid) {
        // fejl may be null, and then no message is given.
        if (fejl)
            *fejl = QStringLiteral("Computerens ur kunne ikke stilles.");
        return false;
    }
    return SystemClock::setLocal(instant, fejl);
}
