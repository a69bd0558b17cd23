/*
 * Data-driven QtTest cases for TAlmenX: reading numbers out of free text, character filters,
 * colour and rectangle helpers, day and month names in three languages, week and day counts,
 * file-name and folder helpers, clock texts and setting the system time. Each X_data slot supplies
 * rows that QtTest feeds one at a time into the slot X. Time-dependent tests fix "now" with
 * Clock::setFake, and the SetTime tests read back SystemClock::recorded(); cleanup() resets both
 * after each test. File tests work in folders under testHome() that freshFolder empties first.
 */
#include "testsupport.h"

#include "controls/AlmenX.h"
#include "platform/clock.h"
#include "platform/systemclock.h"

#include <QLineEdit>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>

// QTest data columns and QFETCH hold values in QVariant, so these types must be declared as
// metatypes.
Q_DECLARE_METATYPE(std::optional<qint32>)
Q_DECLARE_METATYPE(TRect)
Q_DECLARE_METATYPE(std::optional<TRect>)

namespace {
// An empty optional, the expected result where a number overflows.
const std::optional<qint32> none;

// Local time; with only the date given it is 12:00:00.000.
QDateTime at(int y, int m, int d, int h = 12, int min = 0, int sec = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, sec, ms));
}

// The entries of a folder, hidden ones included, as "name" and "name/" for
// folders.
QStringList entries(const QString &folder)
{
    QStringList out;
    // Hidden and system entries are included and "." and ".." are left out, sorted by name, so a
    // whole folder can be compared with a literal list.
    const QFileInfoList list =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &e : list)
        out << e.fileName() + (e.isDir() ? QStringLiteral("/") : QString());
    return out;
}

// A fresh folder for one test.
QString freshFolder(const QString &name)
{
    const QString path = testHome() + QLatin1Char('/') + name;
    // Removing first keeps leftovers of an earlier run out of the test; mkpath then creates any
    // missing parents.
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

// Runs the block with the time zone set, then puts the old one back.
template<typename F>
void inTimeZone(const char *zone, F block)
{
    // Both the value and whether TZ was set at all are kept, since an unset TZ and an empty one
    // select different zones in the C library.
    const QByteArray old = qgetenv("TZ");
    const bool had = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);
    // tzset makes the C library reread TZ; without it local-time conversions would keep the old
    // zone.
    tzset();
    // A failing QVERIFY inside block returns only from the lambda, so the restore below still
    // runs.
    block();
    if (had)
        qputenv("TZ", old);
    else
        qunsetenv("TZ");
    // Run again so later tests convert with the restored zone.
    tzset();
}
} // namespace

// Each X_data slot builds the rows for the slot X; cleanup runs after each test function.
class TestAlmenX : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editInteger_data();
    void editInteger();
    void editPosIntegerAndByte_data();
    void editPosIntegerAndByte();
    void editFloat_data();
    void editFloat();
    void editFloatIgnoresLocale();
    void errorChecks_data();
    void errorChecks();
    void filters_data();
    void filters();
    void decimal2Kon_data();
    void decimal2Kon();
    void replaceChar();
    void colours_data();
    void colours();
    void moveRect();
    void zoomRect_data();
    void zoomRect();
    void names_data();
    void names();
    void nameLookups_data();
    void nameLookups();
    void sprogProperty();

    void weekdays_data();
    void weekdays();
    void weeks_data();
    void weeks();
    void days_data();
    void days();

    void fileNames_data();
    void fileNames();
    void getBibliotek();
    void sendToRecycleBin();
    void countAndDeleteDir();
    void deleteDirLeavesLinkedFolder();
    void deleteFiles();

    void clockTexts_data();
    void clockTexts();
    void clockTextsInOtherLanguages();
    void numberTexts();
    void dateChecks_data();
    void dateChecks();
    void dbDatoKon_data();
    void dbDatoKon();
    void setTime();
    void setTimeRefused_data();
    void setTimeRefused();
    void setTimeWithoutTheRight();

    void cleanup();
};

void TestAlmenX::cleanup()
{
    // Returns to the real clock, forgets the recorded times and clears any error set with
    // setRecorderError, so no test's state reaches the next.
    Clock::useSystem();
    SystemClock::clearRecorded();
    SystemClock::setRecorderError(0);
}

void TestAlmenX::editInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint32>>("value");
    QTest::newRow("empty") << "" << std::optional<qint32>(0);
    QTest::newRow("no digit") << "abc" << std::optional<qint32>(0);
    QTest::newRow("minus alone") << "-" << std::optional<qint32>(0);
    // These rows show that every non-digit is dropped and a minus counts only as the very first
    // character: "-12a3" gives -123, "1-2" and " -5" lose theirs, and in "--5" only the first one
    // counts.
    QTest::newRow("letters between") << "-12a3" << std::optional<qint32>(-123);
    QTest::newRow("minus inside") << "1-2" << std::optional<qint32>(12);
    QTest::newRow("leading zeros") << "007" << std::optional<qint32>(7);
    QTest::newRow("blank before minus") << " -5" << std::optional<qint32>(5);
    QTest::newRow("two minus") << "--5" << std::optional<qint32>(-5);
    QTest::newRow("largest") << "2147483647" << std::optional<qint32>(2147483647);
    // Leading zeros do not count toward the length, so thirteen characters still give 1.
    QTest::newRow("zeros do not count") << "0000000000001" << std::optional<qint32>(1);
    // Overflow gives an empty optional; -2147483648 is refused too, although qint32 holds it, so
    // the accepted range is -2147483647..2147483647.
    QTest::newRow("above range") << "2147483648" << none;
    QTest::newRow("below range") << "-2147483648" << none;
    QTest::newRow("far above") << "99999999999999999999999" << none;
}

void TestAlmenX::editInteger()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint32>, value);
    QCOMPARE(TAlmenX::EditInteger(text), value);
}

void TestAlmenX::editPosIntegerAndByte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint32>>("posInteger");
    QTest::addColumn<int>("byte"); // -1: no value
    QTest::addColumn<QString>("posTal");
    QTest::newRow("empty") << "" << std::optional<qint32>(0) << 0 << "0";
    QTest::newRow("minus ignored") << "-0012" << std::optional<qint32>(12) << 12 << "12";
    // EditByte stops at 255 while EditPosInteger keeps the full 405; GetPosTal returns the digits
    // as text.
    QTest::newRow("letters") << "a4b05" << std::optional<qint32>(405) << 255 << "405";
    QTest::newRow("byte limit") << "300" << std::optional<qint32>(300) << 255 << "300";
    QTest::newRow("zero") << "0" << std::optional<qint32>(0) << 0 << "0";
    QTest::newRow("nine") << "09" << std::optional<qint32>(9) << 9 << "9";
    // Beyond qint32 both numeric parsers give no value, while GetPosTal still returns the digit
    // string with its leading zeros removed.
    QTest::newRow("above range") << "x2147483648" << none << -1 << "2147483648";
    QTest::newRow("long run") << "00012345678901234567890" << none << -1 << "12345678901234567890";
}

void TestAlmenX::editPosIntegerAndByte()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint32>, posInteger);
    QFETCH(int, byte);
    QFETCH(QString, posTal);
    QCOMPARE(TAlmenX::EditPosInteger(text), posInteger);
    const std::optional<quint8> b = TAlmenX::EditByte(text);
    // An empty optional becomes -1 so it can be compared with the byte column.
    QCOMPARE(b ? int(*b) : -1, byte);
    QCOMPARE(TAlmenX::GetPosTal(text), posTal);
}

void TestAlmenX::editFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("point and unit") << "12.5 kr" << 12.5;
    QTest::newRow("comma") << "12,5" << 12.5;
    // The first "." or "," becomes the decimal point and later ones are dropped: "-1.234,5" reads
    // as -1.2345 and "1.2.3" as 1.23.
    QTest::newRow("both separators") << "-1.234,5" << -1.2345;
    // A minus after a letter still counts, because the letter is dropped first; one after a digit
    // ("5-") is ignored.
    QTest::newRow("minus after letter") << "x-7" << -7.0;
    QTest::newRow("minus alone") << "-" << 0.0;
    QTest::newRow("two points") << "1.2.3" << 1.23;
    QTest::newRow("minus behind") << "5-" << 5.0;
    QTest::newRow("separator alone") << "kr." << 0.0;
    QTest::newRow("leading separator") << ",25" << 0.25;
    QTest::newRow("trailing separator") << "3," << 3.0;
}

void TestAlmenX::editFloat()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // Converting to double makes QCOMPARE use its fuzzy comparison for doubles.
    QCOMPARE(double(TAlmenX::EditFloat(text)), value);
}

void TestAlmenX::editFloatIgnoresLocale()
{
    // Both the C locale and Qt's default locale are switched, and both are restored before any
    // QCOMPARE. A failing check returns at once and would otherwise leave the Danish locale set
    // for later tests.
    const QByteArray old = std::setlocale(LC_ALL, nullptr);
    const QLocale oldQt;
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    const double point = double(TAlmenX::EditFloat(QStringLiteral("12.5 kr")));
    const double comma = double(TAlmenX::EditFloat(QStringLiteral("12,5")));
    QLocale::setDefault(QLocale(QLocale::Danish, QLocale::Denmark));
    const double danish = double(TAlmenX::EditFloat(QStringLiteral("12.5 kr")));
    std::setlocale(LC_ALL, old.constData());
    QLocale::setDefault(oldQt);
    QCOMPARE(point, 12.5);
    QCOMPARE(comma, 12.5);
    QCOMPARE(danish, 12.5);
    // More digits than any number holds.
    QVERIFY(std::isinf(double(TAlmenX::EditFloat(QString(6000, u'9')))));
    QCOMPARE(double(TAlmenX::EditFloat(QStringLiteral("0,") + QString(6000, u'0') + QStringLiteral("1"))), 0.0);
}

void TestAlmenX::errorChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("errorInteger");
    QTest::addColumn<bool>("errorPosInteger");
    QTest::newRow("empty") << "" << false << false;
    // ErrorInteger accepts one leading minus and ErrorPosInteger rejects it; empty text is no
    // error for either.
    QTest::newRow("negative") << "-12" << false << true;
    QTest::newRow("digits") << "0123" << false << false;
    QTest::newRow("blank") << "1 2" << true << true;
    QTest::newRow("letter") << "12a" << true << true;
    // A digit from another script is flagged by both checks, so only '0'..'9' pass.
    QTest::newRow("other digit") << QStringLiteral("1\u0663") << true << true;
}

void TestAlmenX::errorChecks()
{
    QFETCH(QString, text);
    QFETCH(bool, errorInteger);
    QFETCH(bool, errorPosInteger);
    QCOMPARE(TAlmenX::ErrorInteger(text), errorInteger);
    QCOMPARE(TAlmenX::ErrorPosInteger(text), errorPosInteger);
}

void TestAlmenX::filters_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("digits"); // AntalTal of the text
    // GetAZ keeps only ASCII letters and digits, dropping "æ", "-", "_" and the blank.
    QTest::newRow("GetAZ") << "GetAZ" << "Ab-9 æz_Z" << "Ab9zZ" << 1;
    QTest::newRow("GetAZ empty") << "GetAZ" << "" << "" << 0;
    // Get16Tal puts a "#" first even on empty input, keeps existing "#" and hex digits, and drops
    // other letters such as "x" and "G". AntalTal counts decimal digits only, so "ff 85 0a" counts
    // 3.
    QTest::newRow("Get16Tal empty") << "Get16Tal" << "" << "#" << 0;
    QTest::newRow("Get16Tal blanks") << "Get16Tal" << "#ff 85 0a" << "#ff850a" << 3;
    QTest::newRow("Get16Tal no hash") << "Get16Tal" << "FF850A" << "#FF850A" << 3;
    QTest::newRow("Get16Tal keeps hashes") << "Get16Tal" << "12#x4G" << "#12#4" << 3;
    QTest::newRow("Get16Tal nothing kept") << "Get16Tal" << "xyz" << "#" << 0;
    // Floatkon keeps digits and ","; the "." and " kr" are dropped.
    QTest::newRow("Floatkon") << "Floatkon" << "1.234,5 kr" << "1234,5" << 5;
    // TelefonKon keeps digits and blanks and drops "+" and "-".
    QTest::newRow("TelefonKon") << "TelefonKon" << "+45 12-34" << "45 1234" << 6;
    // IntegerKon turns an all-zero result into empty text ("0a0" gives ""), but keeps leading
    // zeros before other digits ("a007" gives "007") and has no length limit.
    QTest::newRow("IntegerKon zero") << "IntegerKon" << "0a0" << "" << 2;
    QTest::newRow("IntegerKon ten") << "IntegerKon" << "10" << "10" << 2;
    QTest::newRow("IntegerKon zeros kept") << "IntegerKon" << "a007" << "007" << 3;
    QTest::newRow("IntegerKon long") << "IntegerKon" << "99999999999" << "99999999999" << 11;
}

void TestAlmenX::filters()
{
    QFETCH(QString, routine);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(int, digits);
    // Maps a name to a function so one data-driven slot can test five filters of the same
    // signature. QHash::value gives a null pointer for a name not listed here.
    const QHash<QString, QString (*)(const QString &)> routines{
        {QStringLiteral("GetAZ"), &TAlmenX::GetAZ},           {QStringLiteral("Get16Tal"), &TAlmenX::Get16Tal},
        {QStringLiteral("Floatkon"), &TAlmenX::Floatkon},     {QStringLiteral("TelefonKon"), &TAlmenX::TelefonKon},
        {QStringLiteral("IntegerKon"), &TAlmenX::IntegerKon},
    };
    const auto f = routines.value(routine);
    QCOMPARE(f(text), result);
    QCOMPARE(f(result), result); // cleans to itself
    QCOMPARE(TAlmenX::AntalTal(text), digits);
}

void TestAlmenX::decimal2Kon_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty") << "" << false << "0,00";
    // With the flag, empty text stays empty; otherwise it becomes "0,00". A lone "," still becomes
    // "0,00".
    QTest::newRow("empty allowed") << "" << true << "";
    QTest::newRow("comma alone") << "," << true << "0,00";
    QTest::newRow("whole") << "12" << false << "12,00";
    QTest::newRow("comma last") << "12," << false << "12,00";
    QTest::newRow("one decimal") << "12,5" << false << "12,50";
    // Decimals past two are cut, not rounded.
    QTest::newRow("cut") << "12,345" << false << "12,34";
    QTest::newRow("leading comma") << ",5" << false << "0,50";
    // Text with two commas comes back unchanged, except that a comma at the end gets "00" added.
    QTest::newRow("two commas") << "1,2,3" << false << "1,2,3";
    QTest::newRow("comma behind") << "1,5," << false << "1,5,00";
}

void TestAlmenX::decimal2Kon()
{
    QFETCH(QString, text);
    QFETCH(bool, empty);
    QFETCH(QString, result);
    QCOMPARE(TAlmenX::Decimal2Kon(text, empty), result);
}

void TestAlmenX::replaceChar()
{
    QString s = QStringLiteral("aAbaA");
    // Only the exact character is replaced, so the capital A's stay.
    TAlmenX::ReplaceChar(s, u'a', u'x');
    QCOMPARE(s, QStringLiteral("xAbxA"));
}

void TestAlmenX::colours_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("html");
    QTest::newRow("red") << quint32(0x0000FF) << "#FF0000";
    QTest::newRow("green") << quint32(0x00FF00) << "#00FF00";
    // The value holds red in its low byte and blue in its high byte, so 0x123456 reads as #563412.
    QTest::newRow("mixed") << quint32(0x123456) << "#563412";
    QTest::newRow("letters") << quint32(0x0A85FF) << "#FF850A";
    QTest::newRow("none") << quint32(clNone) << "#000000";
    QTest::newRow("button face") << quint32(clBtnFace) << "#0F0000";
}

void TestAlmenX::colours()
{
    QFETCH(quint32, colour);
    QFETCH(QString, html);
    QCOMPARE(TAlmenX::GetHtmlFarve(colour), html);

    // Start values that no case produces, so a call that writes nothing shows up.
    quint8 r = 1, g = 2, b = 3;
    TAlmenX::HentRGB(colour, r, g, b);
    // HentRGB leaves all three bytes unchanged for clNone; otherwise red, green and blue come from
    // the low, middle and high byte.
    if (colour == clNone)
        QCOMPARE(QList<int>({r, g, b}), QList<int>({1, 2, 3}));
    else
        QCOMPARE(QList<int>({r, g, b}), QList<int>({int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)}));
}

void TestAlmenX::moveRect()
{
    // Both horizontal edges move by dx and both vertical edges by dy: (1,2,11,22) moved by (5,-3)
    // gives (6,-1,16,19). The second case expects the right edge to wrap around on overflow.
    QCOMPARE(TAlmenX::MoveRect(Rect(1, 2, 11, 22), 5, -3), Rect(6, -1, 16, 19));
    QCOMPARE(TAlmenX::MoveRect(Rect(0, 0, 2147483647, 1), 1, 0), Rect(1, 0, -2147483647 - 1, 1));
}

void TestAlmenX::zoomRect_data()
{
    QTest::addColumn<TRect>("r");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("regu");
    QTest::addColumn<std::optional<TRect>>("result");
    // Each side moves out by zoom. The height then becomes the new width divided by regu, with the
    // change split evenly above and below and a half pixel rounded to even. For (0,0,100,47), zoom
    // 0 and regu 1, the change (100-47)/2 = 26.5 rounds to 26, so the top is -26 and the bottom
    // 73.
    QTest::newRow("wider") << Rect(0, 0, 100, 50) << 10 << 2.0 << std::optional(Rect(-10, -5, 110, 55));
    QTest::newRow("flatter") << Rect(0, 0, 100, 50) << 10 << 4.0 << std::optional(Rect(-10, 10, 110, 40));
    QTest::newRow("half down to even") << Rect(0, 0, 100, 50) << 0 << 4.0 << std::optional(Rect(0, 12, 100, 38));
    QTest::newRow("half up to even") << Rect(0, 0, 100, 47) << 0 << 1.0 << std::optional(Rect(0, -26, 100, 73));
    QTest::newRow("narrower") << Rect(0, 0, 100, 50) << -10 << 2.0 << std::optional(Rect(10, 5, 90, 45));
    // A regu of 0, and a height or width beyond int, give no rect.
    QTest::newRow("regu 0") << Rect(0, 0, 100, 50) << 10 << 0.0 << std::optional<TRect>();
    QTest::newRow("too tall") << Rect(0, 0, 100, 50) << 0 << 1e-9 << std::optional<TRect>();
    QTest::newRow("too wide") << Rect(0, 0, 2147483647, 50) << 1 << 1e9 << std::optional<TRect>();
}

void TestAlmenX::zoomRect()
{
    QFETCH(TRect, r);
    QFETCH(int, zoom);
    QFETCH(double, regu);
    QFETCH(std::optional<TRect>, result);
    QCOMPARE(TAlmenX::ZoomRect(r, zoom, regu), result);
}

void TestAlmenX::names_data()
{
    QTest::addColumn<int>("sprog");
    QTest::addColumn<QStringList>("dage");     // GetDag of 0, 2, 7, 8, 13
    QTest::addColumn<QStringList>("maaneder"); // GetMaaned of 0, 2, 3, 12, 13
    // Day 7 is Sunday like day 0, while 8 and 13 give empty text; months run 1..12, and 0 and 13
    // are empty.
    QTest::newRow("Dansk") << int(TAlmenX::Dansk) << QStringList{"Søndag", "Tirsdag", "Søndag", "", ""}
                           << QStringList{"", "Februar", "Marts", "December", ""};
    QTest::newRow("Engelsk") << int(TAlmenX::Engelsk) << QStringList{"Sunday", "Tuesday", "Sunday", "", ""}
                             << QStringList{"", "February", "March", "December", ""};
    QTest::newRow("Tysk") << int(TAlmenX::Tysk) << QStringList{"Sonntag", "Dienstag", "Sonntag", "", ""}
                          << QStringList{"", "Februar", "März", "Dezember", ""};
}

void TestAlmenX::names()
{
    QFETCH(int, sprog);
    QFETCH(QStringList, dage);
    QFETCH(QStringList, maaneder);
    TAlmenX x;
    // Names follow the language set on the instance.
    x.SetSprog(TAlmenX::TSprog(sprog));
    QStringList d, m;
    for (int n : {0, 2, 7, 8, 13})
        d << x.GetDag(n);
    for (int n : {0, 2, 3, 12, 13})
        m << x.GetMaaned(n);
    QCOMPARE(d, dage);
    QCOMPARE(m, maaneder);
    QCOMPARE(x.GetDag(-1), QString());
    QCOMPARE(x.GetMaaned(-1), QString());
    // Every name is found again, whatever its case.
    for (int n = 1; n <= 7; ++n) {
        QCOMPARE(int(TAlmenX::GetDagByte(x.GetDag(n))), n);
        QCOMPARE(int(TAlmenX::GetDagByte(x.GetDag(n).toUpper())), n);
    }
    for (int n = 1; n <= 12; ++n)
        QCOMPARE(int(TAlmenX::GetMaanedByte(x.GetMaaned(n).toLower())), n);
}

void TestAlmenX::nameLookups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maaned");
    QTest::addColumn<int>("dag");
    // GetMaanedByte accepts Danish, English and German names in any case, including "Marz" without
    // the umlaut. A trailing blank or empty text gives 0.
    QTest::newRow("marts") << "marts" << 3 << 8;
    QTest::newRow("MARTS") << "MARTS" << 3 << 8;
    QTest::newRow("March") << "March" << 3 << 8;
    QTest::newRow("Marz") << "Marz" << 3 << 8;
    QTest::newRow("MÄRZ") << "MÄRZ" << 3 << 8;
    QTest::newRow("Dezember") << "Dezember" << 12 << 8;
    QTest::newRow("blank behind") << "Marts " << 0 << 8;
    QTest::newRow("empty") << "" << 0 << 8;
    // GetDagByte numbers Monday 1 to Sunday 7 and gives 8 when nothing matches.
    QTest::newRow("mandag") << "mandag" << 0 << 1;
    QTest::newRow("MONTAG") << "MONTAG" << 0 << 1;
    QTest::newRow("Lørdag") << "Lørdag" << 0 << 6;
    QTest::newRow("LØRDAG") << "LØRDAG" << 0 << 6;
    QTest::newRow("søndag") << "søndag" << 0 << 7;
    // Misspelt forms such as "THUESDAY", "FRIETAG", "SAMTAG" and "SONTAG" are recognised too.
    QTest::newRow("THUESDAY") << "THUESDAY" << 0 << 2;
    QTest::newRow("MITWOCH") << "MITWOCH" << 0 << 3;
    QTest::newRow("FRIETAG") << "FRIETAG" << 0 << 5;
    QTest::newRow("SAMTAG") << "SAMTAG" << 0 << 6;
    QTest::newRow("SONTAG") << "SONTAG" << 0 << 7;
}

void TestAlmenX::nameLookups()
{
    QFETCH(QString, name);
    QFETCH(int, maaned);
    QFETCH(int, dag);
    QCOMPARE(int(TAlmenX::GetMaanedByte(name)), maaned);
    QCOMPARE(int(TAlmenX::GetDagByte(name)), dag);
}

void TestAlmenX::sprogProperty()
{
    TAlmenX x;
    // A new instance is Danish.
    QCOMPARE(x.Sprog(), TAlmenX::Dansk);
    // Sprog is a Qt property, so setting it by name changes the language that GetMaaned uses.
    QVERIFY(x.setProperty("Sprog", QVariant::fromValue(TAlmenX::Tysk)));
    QCOMPARE(x.GetMaaned(3), QStringLiteral("März"));
    // These names take the language as an argument, and DagNavn(3) being Wednesday confirms that
    // Monday is 1.
    QCOMPARE(TAlmenX::MaanedNavn(10, TAlmenX::Dansk), QStringLiteral("Oktober"));
    QCOMPARE(TAlmenX::DagNavn(3, TAlmenX::Dansk), QStringLiteral("Onsdag"));
}

// ---------------------------------------------------------------- weekdays, weeks and days

void TestAlmenX::weekdays_data()
{
    QTest::addColumn<QDateTime>("dt");
    QTest::addColumn<int>("weekDay");
    QTest::addColumn<int>("ugeDag");
    QTest::addColumn<QString>("navn");
    // GetWeekDay counts Sunday as 0 and GetUgeDag as 7; an invalid date gives -1 from both and an
    // empty name. Times at 00:00 and 23:59:59.999 show that only the date counts.
    QTest::newRow("Sunday") << at(2024, 3, 3) << 0 << 7 << "Søndag";
    QTest::newRow("Monday") << at(2024, 3, 4, 0, 0) << 1 << 1 << "Mandag";
    QTest::newRow("Saturday") << at(2024, 3, 9, 23, 59, 59, 999) << 6 << 6 << "Lørdag";
    QTest::newRow("invalid") << QDateTime() << -1 << -1 << "";
}

void TestAlmenX::weekdays()
{
    QFETCH(QDateTime, dt);
    QFETCH(int, weekDay);
    QFETCH(int, ugeDag);
    QFETCH(QString, navn);
    TAlmenX x;
    QCOMPARE(TAlmenX::GetWeekDay(dt), weekDay);
    QCOMPARE(TAlmenX::GetUgeDag(dt), ugeDag);
    QCOMPARE(x.GetDayInWeek(dt), navn);
    if (dt.isValid())
        QCOMPARE(x.DayInWeekAnyDate(dt.date().day(), dt.date().month(), dt.date().year()), navn);
}

void TestAlmenX::weeks_data()
{
    QTest::addColumn<int>("dag");
    QTest::addColumn<int>("maaned");
    QTest::addColumn<int>("aar");
    QTest::addColumn<int>("uge");
    // Weeks run from the year's first Monday. 1 January 2024 is a Monday and starts week 1, while
    // 1 January 2023, a Sunday, is week 0 and 2 January 2023 is week 1. 30 and 31 December 2024
    // fall in week 53, unlike ISO numbering.
    QTest::newRow("2024-01-01") << 1 << 1 << 2024 << 1;
    QTest::newRow("2024-01-07") << 7 << 1 << 2024 << 1;
    QTest::newRow("2024-01-08") << 8 << 1 << 2024 << 2;
    QTest::newRow("2024-02-29") << 29 << 2 << 2024 << 9;
    QTest::newRow("2024-03-01") << 1 << 3 << 2024 << 9;
    QTest::newRow("2024-12-30") << 30 << 12 << 2024 << 53;
    QTest::newRow("2024-12-31") << 31 << 12 << 2024 << 53;
    QTest::newRow("2023-01-01") << 1 << 1 << 2023 << 0;
    QTest::newRow("2023-01-02") << 2 << 1 << 2023 << 1;
    QTest::newRow("2023-12-31") << 31 << 12 << 2023 << 52;
    QTest::newRow("2021-01-01") << 1 << 1 << 2021 << 0;
    QTest::newRow("2021-01-03") << 3 << 1 << 2021 << 0;
    // Day and month are not refused when out of range: day 40 of January counts as 9 February,
    // month 13 as December, month 0 as January, and a very large day still gives a count.
    QTest::newRow("day 40 of January") << 40 << 1 << 2024 << 6;
    QTest::newRow("month 13 counts as December") << 1 << 13 << 2024 << 48;
    QTest::newRow("month 0") << 8 << 0 << 2024 << 2;
    QTest::newRow("large day") << 2147483647 << 12 << 2024 << 306783426;
    // Years outside 1..9999 give -1. 65537 would become year 1 if cut to 16 bits.
    QTest::newRow("year 0") << 1 << 1 << 0 << -1;
    QTest::newRow("year 10000") << 1 << 1 << 10000 << -1;
    QTest::newRow("year 65537") << 1 << 1 << 65537 << -1;
}

void TestAlmenX::weeks()
{
    QFETCH(int, dag);
    QFETCH(int, maaned);
    QFETCH(int, aar);
    QFETCH(int, uge);
    QCOMPARE(TAlmenX::GetWeek(dag, maaned, aar), uge);
}

void TestAlmenX::days_data()
{
    QTest::addColumn<int>("dag");
    QTest::addColumn<int>("maaned");
    QTest::addColumn<int>("aar");
    QTest::addColumn<bool>("findes");
    QTest::addColumn<int>("antalDage"); // -1: no value
    // AntalDage counts 30 December 1899 as day 0, so 1 January 1900 is 2 and 1 January 2000 is
    // 36526; earlier dates count negative.
    QTest::newRow("day 0 of the count") << 30 << 12 << 1899 << true << 0;
    QTest::newRow("1900") << 1 << 1 << 1900 << true << 2;
    QTest::newRow("2000") << 1 << 1 << 2000 << true << 36526;
    QTest::newRow("29 February 2024") << 29 << 2 << 2024 << true << 45351;
    QTest::newRow("29 February 2000") << 29 << 2 << 2000 << true << 36585;
    // 1900 and 2100 are not leap years; 2000 is.
    QTest::newRow("29 February 1900") << 29 << 2 << 1900 << false << -1;
    QTest::newRow("29 February 2100") << 29 << 2 << 2100 << false << -1;
    QTest::newRow("29 February 2023") << 29 << 2 << 2023 << false << -1;
    QTest::newRow("day 0") << 0 << 1 << 2024 << false << -1;
    QTest::newRow("day 32") << 32 << 1 << 2024 << false << -1;
    QTest::newRow("31 April") << 31 << 4 << 2024 << false << -1;
    QTest::newRow("month 13") << 1 << 13 << 2024 << false << -1;
    QTest::newRow("before the count") << 1 << 1 << 1 << true << -693593;
    QTest::newRow("last day") << 31 << 12 << 9999 << true << 2958465;
    // EksisterDato accepts this year while AntalDage gives no value, and the weekday name is
    // empty.
    QTest::newRow("not cut to 16 bits") << 1 << 1 << 65536 + 2024 << true << -1;
}

void TestAlmenX::days()
{
    QFETCH(int, dag);
    QFETCH(int, maaned);
    QFETCH(int, aar);
    QFETCH(bool, findes);
    QFETCH(int, antalDage);
    TAlmenX x;
    QCOMPARE(TAlmenX::EksisterDato(dag, maaned, aar), findes);
    const std::optional<qint32> n = TAlmenX::AntalDage(dag, maaned, aar);
    QCOMPARE(n ? *n : -1, antalDage);
    // DayInWeekAnyDate is empty exactly when AntalDage gives no value.
    QCOMPARE(x.DayInWeekAnyDate(dag, maaned, aar).isEmpty(), antalDage == -1);
}

// ---------------------------------------------------------------- file names and folders

void TestAlmenX::fileNames_data()
{
    QTest::addColumn<QString>("navn");
    QTest::addColumn<QString>("setExt"); // with "rtf"
    QTest::addColumn<QString>("getExt");
    QTest::addColumn<QString>("noExt");
    QTest::addColumn<QString>("filCaption");
    // The name is cut at the first full stop of its last part, so "a.b.c" has extension "b.c";
    // full stops in folder names are not used.
    QTest::newRow("plain") << "brev.txt" << "brev.rtf" << "txt" << "brev" << "brev";
    QTest::newRow("no full stop") << "brev" << "brev.rtf" << "" << "brev" << "brev";
    QTest::newRow("two full stops") << "a.b.c" << "a.rtf" << "b.c" << "a" << "a";
    QTest::newRow("hidden folder") << "/home/bruger/.config/brev.txt" << "/home/bruger/.config/brev.rtf" << "txt"
                                   << "/home/bruger/.config/brev" << "brev";
    QTest::newRow("folder with full stop") << "/my.data/brev.old.rtf" << "/my.data/brev.rtf" << "old.rtf"
                                           << "/my.data/brev" << "brev";
    // A trailing "/" leaves an empty name, so SetExt yields "/my.data/.rtf" and FilCaption is
    // empty.
    QTest::newRow("folder only") << "/my.data/" << "/my.data/.rtf" << "" << "/my.data/" << "";
    // Backslash is no separator, so FilCaption keeps the whole "C:\\Data\\brev".
    QTest::newRow("backslash is a character") << "C:\\Data\\brev.rtf" << "C:\\Data\\brev.rtf" << "rtf"
                                              << "C:\\Data\\brev" << "C:\\Data\\brev";
}

void TestAlmenX::fileNames()
{
    QFETCH(QString, navn);
    QFETCH(QString, setExt);
    QFETCH(QString, getExt);
    QFETCH(QString, noExt);
    QFETCH(QString, filCaption);
    QCOMPARE(TAlmenX::SetExt(QStringLiteral("rtf"), navn), setExt);
    QCOMPARE(TAlmenX::GetExt(navn), getExt);
    QCOMPARE(TAlmenX::NoExt(navn), noExt);
    QCOMPARE(TAlmenX::FilCaption(navn), filCaption);
    // The extension is added after a "." as given, so a leading dot doubles.
    QCOMPARE(TAlmenX::SetExt(QStringLiteral(".txt"), QStringLiteral("brev")), QStringLiteral("brev..txt"));
    QCOMPARE(TAlmenX::FilenameControl(QStringLiteral("a<b>c 12:30 \\/*?|\" æø")), QStringLiteral("a_b_c 12_30 ______ æø"));
}

void TestAlmenX::getBibliotek()
{
    const QString root = freshFolder(QStringLiteral("bibliotek"));
    QDir().mkpath(root + QStringLiteral("/Breve"));
    QDir().mkpath(root + QStringLiteral("/Breve.gl"));
    // The result is the name of the folder the path names or lies in, and only when that folder
    // exists.
    QCOMPARE(TAlmenX::GetBibliotek(root + QStringLiteral("/Breve/brev.rtf")), QStringLiteral("Breve"));
    QCOMPARE(TAlmenX::GetBibliotek(root + QStringLiteral("/Breve/")), QStringLiteral("Breve"));
    QCOMPARE(TAlmenX::GetBibliotek(root + QStringLiteral("/Breve")), QStringLiteral("Breve"));
    // A last part with a full stop counts as a file name even when it is a folder, so the parent's
    // name comes back.
    QCOMPARE(TAlmenX::GetBibliotek(root + QStringLiteral("/Breve.gl")), QStringLiteral("bibliotek"));
    // A missing folder, empty text, a bare file name and "/" all give empty text.
    QCOMPARE(TAlmenX::GetBibliotek(root + QStringLiteral("/Mangler")), QString());
    QCOMPARE(TAlmenX::GetBibliotek(root + QStringLiteral("/Mangler/brev.rtf")), QString());
    QCOMPARE(TAlmenX::GetBibliotek(QString()), QString());
    QCOMPARE(TAlmenX::GetBibliotek(QStringLiteral("brev.rtf")), QString());
    QCOMPARE(TAlmenX::GetBibliotek(QStringLiteral("/")), QString());
}

void TestAlmenX::sendToRecycleBin()
{
    // A data folder that does not exist yet, and a working folder in which
    // nothing may appear.
    const QString data = testHome() + QStringLiteral("/xdg-skraldespand");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // Points the trash at a folder under testHome(); the checks below expect Trash/files and
    // Trash/info inside it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    const QString work = freshFolder(QStringLiteral("arbejde"));
    const QString oldWork = QDir::currentPath();
    QDir::setCurrent(work);

    const QString folder = freshFolder(QStringLiteral("affald"));
    const QString file = folder + QStringLiteral("/Møde.rtf");
    QVERIFY(writeFile(file, "tekst"));
    const bool folderResult = TAlmenX::SendToRecycleBin(folder);
    const bool missingResult = TAlmenX::SendToRecycleBin(folder + QStringLiteral("/mangler.rtf"));
    // No data folder may exist after the two refusals, so a refused call creates no trash.
    const bool trashedBefore = QFile::exists(data);
    const bool fileResult = TAlmenX::SendToRecycleBin(file);
    // No limit on the length of the path.
    const QString deep = folder + QStringLiteral("/") + QString(120, u'd') + QStringLiteral("/") + QString(120, u'e');
    const QString longFile = deep + QStringLiteral("/lang.txt");
    QVERIFY(writeFile(longFile, "lang"));
    // The && fails the row unless the path really is longer than 253 characters.
    const bool longResult = longFile.size() > 253 && TAlmenX::SendToRecycleBin(longFile);

    // Restored before any QVERIFY, since a failing check returns at once and would skip this.
    QDir::setCurrent(oldWork);
    qputenv("XDG_DATA_HOME", oldData);
    QVERIFY(!folderResult);
    QVERIFY(!missingResult);
    QVERIFY(!trashedBefore);
    QVERIFY(fileResult);
    QVERIFY(longResult);
    QVERIFY(!QFile::exists(file));
    QVERIFY(QFileInfo(folder).isDir());
    // Only the file is moved; the deep folders that held it stay, now empty.
    QCOMPARE(entries(deep), QStringList());
    QCOMPARE(readFile(data + QStringLiteral("/Trash/files/lang.txt")), QByteArray("lang"));
    QCOMPARE(readFile(data + QStringLiteral("/Trash/files/Møde.rtf")), QByteArray("tekst"));
    QVERIFY(QFile::exists(data + QStringLiteral("/Trash/info/Møde.rtf.trashinfo")));
    QCOMPARE(entries(work), QStringList());
}

void TestAlmenX::countAndDeleteDir()
{
    // Two files, a hidden folder, and the plain folders A (holding A1, which
    // holds a hidden folder, and A2) and B.
    const QString dir = freshFolder(QStringLiteral("slet"));
    QVERIFY(writeFile(dir + QStringLiteral("/en.txt"), "1"));
    QVERIFY(writeFile(dir + QStringLiteral("/to"), "2"));
    QDir().mkpath(dir + QStringLiteral("/.skjult"));
    QDir().mkpath(dir + QStringLiteral("/A/A1/.h"));
    QVERIFY(writeFile(dir + QStringLiteral("/A/A2/fil.txt"), "x"));
    QVERIFY(writeFile(dir + QStringLiteral("/A/A2/.skjult-fil"), "x"));
    QVERIFY(writeFile(dir + QStringLiteral("/B/fil"), "x"));

    QCOMPARE(TAlmenX::CountFiles(dir), 3);
    // A trailing "/" gives the same count, and a missing folder or empty text gives 0.
    QCOMPARE(TAlmenX::CountFiles(dir + QStringLiteral("/")), 3);
    QCOMPARE(TAlmenX::CountFiles(dir + QStringLiteral("/mangler")), 0);
    QCOMPARE(TAlmenX::CountFiles(QString()), 0);

    // DeleteDir removes the plain subfolders with their contents but leaves the folder's own files
    // and hidden entries. The hidden folder .h deeper down stays, so A1 and A cannot go and the
    // call returns false.
    QVERIFY(!TAlmenX::DeleteDir(dir));
    QCOMPARE(entries(dir), QStringList({".skjult/", "A/", "en.txt", "to"}));
    QCOMPARE(entries(dir + QStringLiteral("/A")), QStringList({"A1/"}));
    QCOMPARE(entries(dir + QStringLiteral("/A/A1")), QStringList({".h/"}));
    // No override cursor may be left set, even after a failed DeleteDir.
    QVERIFY(!QGuiApplication::overrideCursor());

    // Once the hidden folder is gone, the rest goes.
    QVERIFY(QDir().rmdir(dir + QStringLiteral("/A/A1/.h")));
    QVERIFY(TAlmenX::DeleteDir(dir));
    QCOMPARE(entries(dir), QStringList({".skjult/", "en.txt", "to"}));
    // A second call with nothing left to remove still succeeds; a missing folder fails.
    QVERIFY(TAlmenX::DeleteDir(dir));
    QVERIFY(!TAlmenX::DeleteDir(dir + QStringLiteral("/mangler")));
}

void TestAlmenX::deleteDirLeavesLinkedFolder()
{
    const QString outside = freshFolder(QStringLiteral("udenfor"));
    QVERIFY(writeFile(outside + QStringLiteral("/vigtig.txt"), "bliver"));
    QVERIFY(writeFile(outside + QStringLiteral("/Under/dyb.txt"), "bliver"));
    const QString dir = freshFolder(QStringLiteral("med-link"));
    QDir().mkpath(dir + QStringLiteral("/P"));
    QVERIFY(QFile::link(outside, dir + QStringLiteral("/P/link")));
    QVERIFY(QFile::link(outside, dir + QStringLiteral("/Z-link")));

    // The links are not followed: the outside folder keeps its contents and the link under P
    // stays, so DeleteDir reports false.
    QVERIFY(!TAlmenX::DeleteDir(dir));
    QCOMPARE(entries(outside), QStringList({"Under/", "vigtig.txt"}));
    QCOMPARE(entries(outside + QStringLiteral("/Under")), QStringList({"dyb.txt"}));
    QVERIFY(QFileInfo(dir + QStringLiteral("/P/link")).isSymLink());
    // A link given as the folder itself is refused.
    QVERIFY(!TAlmenX::DeleteDir(dir + QStringLiteral("/Z-link")));
    QCOMPARE(TAlmenX::CountFiles(dir), 1); // the link is no plain folder
}

void TestAlmenX::deleteFiles()
{
    const QString outside = freshFolder(QStringLiteral("naboen"));
    QVERIFY(writeFile(outside + QStringLiteral("/nabo.txt"), "bliver"));
    const QString dir = freshFolder(QStringLiteral("filer"));
    QVERIFY(writeFile(dir + QStringLiteral("/a.txt"), "a"));
    QVERIFY(writeFile(dir + QStringLiteral("/B.TXT"), "b"));
    QVERIFY(writeFile(dir + QStringLiteral("/c.rtf"), "c"));
    QVERIFY(QFile::link(outside + QStringLiteral("/nabo.txt"), dir + QStringLiteral("/link.txt")));
    // A folder whose name matches *.txt is not deleted.
    QDir().mkpath(dir + QStringLiteral("/under.txt"));

    // A pattern reaches no other folder.
    QVERIFY(TAlmenX::DeleteFiles(dir, QStringLiteral("../naboen/*"), false));
    QCOMPARE(entries(outside), QStringList({"nabo.txt"}));

    // A trailing "/" works as without it; the link goes, its target stays.
    QVERIFY(TAlmenX::DeleteFiles(dir + QStringLiteral("//"), QStringLiteral("*.txt"), false));
    QCOMPARE(entries(dir), QStringList({"c.rtf", "under.txt/"}));
    QCOMPARE(readFile(outside + QStringLiteral("/nabo.txt")), QByteArray("bliver"));

    // The folder stays while it holds a subfolder.
    QVERIFY(!TAlmenX::DeleteFiles(dir, QStringLiteral("*"), true));
    QCOMPARE(entries(dir), QStringList({"under.txt/"}));
    QVERIFY(QDir().rmdir(dir + QStringLiteral("/under.txt")));
    // With true the folder itself goes once it is empty.
    QVERIFY(TAlmenX::DeleteFiles(dir + QStringLiteral("/"), QStringLiteral("*"), true));
    QVERIFY(!QFileInfo::exists(dir));

    // A missing folder, and a folder that is empty without its "/".
    QVERIFY(TAlmenX::DeleteFiles(dir, QStringLiteral("*"), false));
    QVERIFY(!TAlmenX::DeleteFiles(dir, QStringLiteral("*"), true));
    QVERIFY(!TAlmenX::DeleteFiles(QStringLiteral("/"), QStringLiteral("*"), false));
    QVERIFY(!TAlmenX::DeleteFiles(QStringLiteral("//"), QStringLiteral("*"), true));
    QVERIFY(!TAlmenX::DeleteFiles(QString(), QStringLiteral("*"), false));
    QCOMPARE(entries(outside), QStringList({"nabo.txt"}));
}

// ---------------------------------------------------------------- the clock's date and time

void TestAlmenX::clockTexts_data()
{
    QTest::addColumn<QDateTime>("nu");
    QTest::addColumn<QStringList>("dele");   // AAr .. MilliSekund, Maaned, Dag
    QTest::addColumn<QStringList>("former"); // Klokken, Tid, Dato, MaskDD, DagDato, GetDateStempel
    QTest::addColumn<QList<int>>("tal");     // GetYear, GetMonth, GetDate
    // The single parts carry no leading zeros ("9", "5"), and neither does Klokken, while Tid,
    // Dato, MaskDD and GetDateStempel pad to two digits.
    QTest::newRow("morning") << at(2024, 3, 5, 9, 5, 7, 42)
                             << QStringList{"2024", "3", "5", "9", "5", "7", "42", "Marts", "Tirsdag"}
                             << QStringList{"Klokken 9:5", "09.05", "05 03 2024", "05.03.2024", "Tirsdag 5 Marts 2024",
                                            "2024-03-05_09-05"}
                             << QList<int>{2024, 3, 5};
    QTest::newRow("midnight") << at(2024, 3, 5, 0, 0)
                              << QStringList{"2024", "3", "5", "0", "0", "0", "0", "Marts", "Tirsdag"}
                              << QStringList{"Klokken 0:0", "00.00", "05 03 2024", "05.03.2024",
                                             "Tirsdag 5 Marts 2024", "2024-03-05_00-00"}
                              << QList<int>{2024, 3, 5};
    QTest::newRow("new year's eve") << at(2024, 12, 31, 23, 59, 59, 999)
                                    << QStringList{"2024", "12", "31", "23", "59", "59", "999", "December", "Tirsdag"}
                                    << QStringList{"Klokken 23:59", "23.59", "31 12 2024", "31.12.2024",
                                                   "Tirsdag 31 December 2024", "2024-12-31_23-59"}
                                    << QList<int>{2024, 12, 31};
}

void TestAlmenX::clockTexts()
{
    QFETCH(QDateTime, nu);
    QFETCH(QStringList, dele);
    QFETCH(QStringList, former);
    QFETCH(QList<int>, tal);
    // Every getter below reads this fixed time; cleanup() returns to the system clock.
    Clock::setFake(nu);
    TAlmenX x;
    QCOMPARE(QStringList({x.AAr(), x.MaanedIAar(), x.DagIMaaned(), x.Time(), x.Minut(), x.Sekund(), x.MilliSekund(),
                          x.Maaned(), x.Dag()}),
             dele);
    QCOMPARE(QStringList({x.Klokken(), x.Tid(), x.Dato(), x.MaskDD(), x.DagDato(), x.GetDateStempel()}), former);
    QCOMPARE(QList<int>({x.GetYear(), x.GetMonth(), x.GetDate()}), tal);
}

void TestAlmenX::clockTextsInOtherLanguages()
{
    // 1 January 2025 is a Wednesday; SetSprog switches the names used by DagDato, Dag and Maaned.
    Clock::setFake(at(2025, 1, 1, 8, 0));
    TAlmenX x;
    x.SetSprog(TAlmenX::Engelsk);
    QCOMPARE(x.DagDato(), QStringLiteral("Wednesday 1 January 2025"));
    x.SetSprog(TAlmenX::Tysk);
    QCOMPARE(x.DagDato(), QStringLiteral("Mittwoch 1 Januar 2025"));
    QCOMPARE(x.Dag(), QStringLiteral("Mittwoch"));
    QCOMPARE(x.Maaned(), QStringLiteral("Januar"));
}

void TestAlmenX::numberTexts()
{
    // Zero gives empty text from both; any other number, negative or above 31 too, is written as
    // it is.
    QCOMPARE(TAlmenX::GetDato(0), QString());
    QCOMPARE(TAlmenX::GetDato(7), QStringLiteral("7"));
    QCOMPARE(TAlmenX::GetDato(300), QStringLiteral("300"));
    QCOMPARE(TAlmenX::GetAar(0), QString());
    QCOMPARE(TAlmenX::GetAar(-5), QStringLiteral("-5"));
    QCOMPARE(TAlmenX::GetAar(2024), QStringLiteral("2024"));
}

void TestAlmenX::dateChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("datoMaskKon");
    QTest::addColumn<bool>("dbDatoKontrol");
    // DatoMaskKon reads day, month and year from fixed places, takes any non-blank separator ("x"
    // too), checks leap years and ignores text after place 10.
    QTest::newRow("leap day") << "29.02.2024" << true << false;
    QTest::newRow("no leap day") << "29.02.2023" << false << false;
    // DBdatoKontrol takes dashes only, yet "31-04-2024" and "2024-03-05" pass it, so it checks
    // neither that the date exists nor where the dashes stand; empty text passes.
    QTest::newRow("31 April") << "31-04-2024" << false << true;
    QTest::newRow("blank in place 2") << "1 .03.2024" << false << false;
    QTest::newRow("1900 no leap year") << "29x02x1900" << false << false;
    QTest::newRow("2000 leap year") << "29x02x2000" << true << false;
    QTest::newRow("dashes") << "05-03-2024" << true << true;
    QTest::newRow("more after place 10") << "05-03-2024 kl. 9" << true << false;
    QTest::newRow("year first") << "2024-03-05" << false << true;
    QTest::newRow("six digits") << "5-3-2024" << false << false;
    QTest::newRow("short") << "05.03.202" << false << false;
    QTest::newRow("letter in a digit place") << "05.0a.2024" << false << false;
    QTest::newRow("sign in a digit place") << "+5.03.2024" << false << false;
    QTest::newRow("empty") << "" << false << true;
}

void TestAlmenX::dateChecks()
{
    QFETCH(QString, text);
    QFETCH(bool, datoMaskKon);
    QFETCH(bool, dbDatoKontrol);
    QCOMPARE(TAlmenX::DatoMaskKon(text), datoMaskKon);
    QCOMPARE(TAlmenX::DBdatoKontrol(text), dbDatoKontrol);
}

void TestAlmenX::dbDatoKon_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("result");
    QTest::newRow("points") << "05.03.2024" << "" << false;
    // A letter in the year is removed and the result is false; "." separators or a missing dash in
    // place 3 or 6 clear the text. Shorter text that is right so far comes back unchanged and
    // true.
    QTest::newRow("letter O") << "05-03-2O24" << "05-03-224" << false;
    QTest::newRow("good") << "05-03-2024" << "05-03-2024" << true;
    QTest::newRow("short") << "12" << "12" << true;
    QTest::newRow("empty") << "" << "" << true;
    QTest::newRow("no dash third") << "0503-2024" << "" << false;
    QTest::newRow("no dash sixth") << "05-03x2024" << "" << false;
    QTest::newRow("started") << "05-0" << "05-0" << true;
}

void TestAlmenX::dbDatoKon()
{
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(bool, result);
    // A real QLineEdit is used because DBdatoKon reads and changes both its text and cursor. The
    // cursor starts at 0, so the last check shows where DBdatoKon leaves it.
    QLineEdit edit;
    edit.setText(text);
    edit.setCursorPosition(0);
    QCOMPARE(TAlmenX::DBdatoKon(edit), result);
    QCOMPARE(edit.text(), after);
    QCOMPARE(edit.cursorPosition(), text.isEmpty() ? 0 : int(after.size()));
}

void TestAlmenX::setTime()
{
    // A fixed zone makes the expected UTC times independent of the machine's zone.
    inTimeZone("Europe/Copenhagen", [] {
        Clock::setFake(at(2024, 1, 15, 14, 30));
        TAlmenX x;
        QString fejl;
        QVERIFY(x.SetTime(10, 0, 0, &fejl));
        QCOMPARE(TAlmenX::GetWeek(1, 1, 2020), 0);
        QVERIFY(x.SetTime(10, 0, 0, &fejl));
        // The date is read afresh, and summer time counts.
        Clock::setFake(at(2024, 7, 1, 0, 0));
        QVERIFY(x.SetTime(23, 59, 59, &fejl));
        // SetTime keeps today's date and converts the wall time to UTC. 10:00 in Copenhagen in
        // winter (UTC+1) is recorded as 09:00 UTC, and 23:59:59 on 1 July in summer (UTC+2) as
        // 21:59:59.
        QCOMPARE(SystemClock::recorded(),
                 QList<QDateTime>({QDateTime(QDate(2024, 1, 15), QTime(9, 0), Qt::UTC),
                                   QDateTime(QDate(2024, 1, 15), QTime(9, 0), Qt::UTC),
                                   QDateTime(QDate(2024, 7, 1), QTime(21, 59, 59), Qt::UTC)}));
    });
}

void TestAlmenX::setTimeRefused_data()
{
    QTest::addColumn<QDateTime>("nu");
    QTest::addColumn<int>("t");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("s");
    QTest::newRow("hour 24") << at(2024, 1, 15) << 24 << 0 << 0;
    QTest::newRow("minute 60") << at(2024, 1, 15) << 10 << 60 << 0;
    QTest::newRow("second 60") << at(2024, 1, 15) << 10 << 0 << 60;
    QTest::newRow("negative") << at(2024, 1, 15) << -1 << 0 << 0;
    // 65536+10 would become hour 10 if cut to 16 bits.
    QTest::newRow("not cut to 16 bits") << at(2024, 1, 15) << 65536 + 10 << 0 << 0;
    // 02:30 on 31 March 2024 does not exist in Copenhagen, because the clocks jump from 02:00 to
    // 03:00.
    QTest::newRow("skipped hour") << at(2024, 3, 31) << 2 << 30 << 0;
}

void TestAlmenX::setTimeRefused()
{
    QFETCH(QDateTime, nu);
    QFETCH(int, t);
    QFETCH(int, m);
    QFETCH(int, s);
    inTimeZone("Europe/Copenhagen", [&] {
        Clock::setFake(nu);
        QString fejl;
        QVERIFY(!TAlmenX::SetTime(t, m, s, &fejl));
        QCOMPARE(fejl, QStringLiteral("Computerens ur kunne ikke stilles."));
        QCOMPARE(SystemClock::recorded(), QList<QDateTime>());
    });
}

void TestAlmenX::setTimeWithoutTheRight()
{
    Clock::setFake(at(2024, 1, 15));
    // EPERM makes the recorder fail, and the error text then gains a second line after "\r". The
    // one attempt is still recorded.
    SystemClock::setRecorderError(EPERM);
    QString fejl;
    QVERIFY(!TAlmenX::SetTime(10, 0, 0, &fejl));
    QCOMPARE(fejl, QStringLiteral("Computerens ur kunne ikke stilles.\rDet kræver administratorrettigheder."));
    QCOMPARE(SystemClock::recorded().size(), 1);
}

// TestAlmenX is a Q_OBJECT class declared in this .cpp file, so the moc output is included below
// it.
KRONU_TEST_MAIN(TestAlmenX)
#include "tst_AlmenX.moc"
