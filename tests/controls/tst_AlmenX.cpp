#include "testsupport.h"

#include "controls/AlmenX.h"

#include <clocale>
#include <cmath>

Q_DECLARE_METATYPE(std::optional<qint32>)
Q_DECLARE_METATYPE(TRect)
Q_DECLARE_METATYPE(std::optional<TRect>)

namespace {
const std::optional<qint32> none;
}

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
};

void TestAlmenX::editInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint32>>("value");
    QTest::newRow("empty") << "" << std::optional<qint32>(0);
    QTest::newRow("no digit") << "abc" << std::optional<qint32>(0);
    QTest::newRow("minus alone") << "-" << std::optional<qint32>(0);
    QTest::newRow("letters between") << "-12a3" << std::optional<qint32>(-123);
    QTest::newRow("minus inside") << "1-2" << std::optional<qint32>(12);
    QTest::newRow("leading zeros") << "007" << std::optional<qint32>(7);
    QTest::newRow("blank before minus") << " -5" << std::optional<qint32>(5);
    QTest::newRow("two minus") << "--5" << std::optional<qint32>(-5);
    QTest::newRow("largest") << "2147483647" << std::optional<qint32>(2147483647);
    QTest::newRow("zeros do not count") << "0000000000001" << std::optional<qint32>(1);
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
    QTest::newRow("letters") << "a4b05" << std::optional<qint32>(405) << 255 << "405";
    QTest::newRow("byte limit") << "300" << std::optional<qint32>(300) << 255 << "300";
    QTest::newRow("zero") << "0" << std::optional<qint32>(0) << 0 << "0";
    QTest::newRow("nine") << "09" << std::optional<qint32>(9) << 9 << "9";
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
    QTest::newRow("both separators") << "-1.234,5" << -1.2345;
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
    QCOMPARE(double(TAlmenX::EditFloat(text)), value);
}

void TestAlmenX::editFloatIgnoresLocale()
{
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
    QTest::newRow("negative") << "-12" << false << true;
    QTest::newRow("digits") << "0123" << false << false;
    QTest::newRow("blank") << "1 2" << true << true;
    QTest::newRow("letter") << "12a" << true << true;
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
    QTest::newRow("GetAZ") << "GetAZ" << "Ab-9 æz_Z" << "Ab9zZ" << 1;
    QTest::newRow("GetAZ empty") << "GetAZ" << "" << "" << 0;
    QTest::newRow("Get16Tal empty") << "Get16Tal" << "" << "#" << 0;
    QTest::newRow("Get16Tal blanks") << "Get16Tal" << "#ff 85 0a" << "#ff850a" << 3;
    QTest::newRow("Get16Tal no hash") << "Get16Tal" << "FF850A" << "#FF850A" << 3;
    QTest::newRow("Get16Tal keeps hashes") << "Get16Tal" << "12#x4G" << "#12#4" << 3;
    QTest::newRow("Get16Tal nothing kept") << "Get16Tal" << "xyz" << "#" << 0;
    QTest::newRow("Floatkon") << "Floatkon" << "1.234,5 kr" << "1234,5" << 5;
    QTest::newRow("TelefonKon") << "TelefonKon" << "+45 12-34" << "45 1234" << 6;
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
    QTest::newRow("empty allowed") << "" << true << "";
    QTest::newRow("comma alone") << "," << true << "0,00";
    QTest::newRow("whole") << "12" << false << "12,00";
    QTest::newRow("comma last") << "12," << false << "12,00";
    QTest::newRow("one decimal") << "12,5" << false << "12,50";
    QTest::newRow("cut") << "12,345" << false << "12,34";
    QTest::newRow("leading comma") << ",5" << false << "0,50";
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
    TAlmenX::ReplaceChar(s, u'a', u'x');
    QCOMPARE(s, QStringLiteral("xAbxA"));
}

void TestAlmenX::colours_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("html");
    QTest::newRow("red") << quint32(0x0000FF) << "#FF0000";
    QTest::newRow("green") << quint32(0x00FF00) << "#00FF00";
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

    quint8 r = 1, g = 2, b = 3;
    TAlmenX::HentRGB(colour, r, g, b);
    if (colour == clNone)
        QCOMPARE(QList<int>({r, g, b}), QList<int>({1, 2, 3}));
    else
        QCOMPARE(QList<int>({r, g, b}), QList<int>({int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)}));
}

void TestAlmenX::moveRect()
{
    QCOMPARE(TAlmenX::MoveRect(Rect(1, 2, 11, 22), 5, -3), Rect(6, -1, 16, 19));
    QCOMPARE(TAlmenX::MoveRect(Rect(0, 0, 2147483647, 1), 1, 0), Rect(1, 0, -2147483647 - 1, 1));
}

void TestAlmenX::zoomRect_data()
{
    QTest::addColumn<TRect>("r");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("regu");
    QTest::addColumn<std::optional<TRect>>("result");
    QTest::newRow("wider") << Rect(0, 0, 100, 50) << 10 << 2.0 << std::optional(Rect(-10, -5, 110, 55));
    QTest::newRow("flatter") << Rect(0, 0, 100, 50) << 10 << 4.0 << std::optional(Rect(-10, 10, 110, 40));
    QTest::newRow("half down to even") << Rect(0, 0, 100, 50) << 0 << 4.0 << std::optional(Rect(0, 12, 100, 38));
    QTest::newRow("half up to even") << Rect(0, 0, 100, 47) << 0 << 1.0 << std::optional(Rect(0, -26, 100, 73));
    QTest::newRow("narrower") << Rect(0, 0, 100, 50) << -10 << 2.0 << std::optional(Rect(10, 5, 90, 45));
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
    QTest::newRow("marts") << "marts" << 3 << 8;
    QTest::newRow("MARTS") << "MARTS" << 3 << 8;
    QTest::newRow("March") << "March" << 3 << 8;
    QTest::newRow("Marz") << "Marz" << 3 << 8;
    QTest::newRow("MÄRZ") << "MÄRZ" << 3 << 8;
    QTest::newRow("Dezember") << "Dezember" << 12 << 8;
    QTest::newRow("blank behind") << "Marts " << 0 << 8;
    QTest::newRow("empty") << "" << 0 << 8;
    QTest::newRow("mandag") << "mandag" << 0 << 1;
    QTest::newRow("MONTAG") << "MONTAG" << 0 << 1;
    QTest::newRow("Lørdag") << "Lørdag" << 0 << 6;
    QTest::newRow("LØRDAG") << "LØRDAG" << 0 << 6;
    QTest::newRow("søndag") << "søndag" << 0 << 7;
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
    QCOMPARE(x.Sprog(), TAlmenX::Dansk);
    QVERIFY(x.setProperty("Sprog", QVariant::fromValue(TAlmenX::Tysk)));
    QCOMPARE(x.GetMaaned(3), QStringLiteral("März"));
    QCOMPARE(TAlmenX::MaanedNavn(10, TAlmenX::Dansk), QStringLiteral("Oktober"));
    QCOMPARE(TAlmenX::DagNavn(3, TAlmenX::Dansk), QStringLiteral("Onsdag"));
}

KRONU_TEST_MAIN(TestAlmenX)
#include "tst_AlmenX.moc"
