/*
 * Tests the colour texts of Farvetekst and the 23-line design record UrDesign. Colours are checked
 * both ways: GetColor writes a TColor as "#RRGGBB", farve reads text back to a colour or to
 * clNone, and Get16Tal cleans typed input. UrDesign is built from file lines by fraLinier, turned
 * back into lines by linier(), saved by gem and loaded by hent. The tests fix the line count, the
 * positions of the dimensions, colours, place, flags and last height, and show that any malformed
 * list gives no design at all. The predefined designs are checked for their names, shapes and
 * readable colours.
 */
#include "testsupport.h"

#include "urdesign.h"

#include "platform/textfiles.h"

#include <QCoreApplication>

namespace {

// "Normal ur", round and see-through, as a file holds it.
const QStringList normalUr = {"10",      "1",       "16",      "2",       "4",       "3",       "2",       "#0F0000",
                              "#C0C0C0", "#FFFFFF", "#FFFFFF", "#000000", "#909090", "#A0A0A0", "#C0C0C0", "40",
                              "-30",     "200",     "200",     "1",       "1",       "1",       "200"};

QStringList withLine(QStringList lines, int line, const QString &text)
{
    lines[line - 1] = text;
    return lines;
}

} // namespace

// Each slot is a Qt Test case. Each _data slot fills rows that the slot of the same name reads
// back by column name with QFETCH.
class TestUrDesign : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // System colours are not written as RGB. The expected text carries the colour's low byte in
    // the first pair of digits and zeros after it, so clBtnFace gives "#0F0000" and clWindow gives
    // "#050000".
    void writingColours_data()
    {
        QTest::addColumn<quint32>("farve");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("black") << quint32(clBlack) << "#000000";
        QTest::newRow("white") << quint32(clWhite) << "#FFFFFF";
        QTest::newRow("red 255, green 133, blue 10") << quint32(RGB(255, 133, 10)) << "#FF850A";
        QTest::newRow("button face") << quint32(clBtnFace) << "#0F0000";
        QTest::newRow("a system colour keeps its low byte") << quint32(clWindow) << "#050000";
        QTest::newRow("navy") << quint32(clNavy) << "#000080";
    }
    // GetColor must give exactly these texts: six digits, upper case, after a "#".
    void writingColours()
    {
        QFETCH(quint32, farve);
        QFETCH(QString, tekst);
        QCOMPARE(Farvetekst::GetColor(farve), tekst);
    }

    // farve takes upper or lower case and never looks at the first character. Any length but seven
    // characters, or a non-hex digit after the first, gives clNone.
    void readingColours_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<quint32>("farve");
        QTest::newRow("black") << "#000000" << quint32(clBlack);
        QTest::newRow("white") << "#FFFFFF" << quint32(clWhite);
        QTest::newRow("upper case") << "#FF850A" << quint32(RGB(255, 133, 10));
        QTest::newRow("lower case") << "#ff850a" << quint32(RGB(255, 133, 10));
        // "#0F0000" reads back as clBtnFace, not as dark red, so the text written for the button
        // face comes back as the button face.
        QTest::newRow("button face") << "#0F0000" << quint32(clBtnFace);
        QTest::newRow("button face, lower case") << "#0f0000" << quint32(clBtnFace);
        QTest::newRow("first character not looked at") << "x102030" << quint32(RGB(0x10, 0x20, 0x30));
        QTest::newRow("eight characters") << "#FF850A0" << quint32(clNone);
        QTest::newRow("five characters") << "#FF85" << quint32(clNone);
        QTest::newRow("# among the digits") << "#FF#50A" << quint32(clNone);
        QTest::newRow("# alone") << "#" << quint32(clNone);
        QTest::newRow("empty") << "" << quint32(clNone);
        QTest::newRow("not hexadecimal") << "#GG0000" << quint32(clNone);
    }
    void readingColours()
    {
        QFETCH(QString, tekst);
        QFETCH(quint32, farve);
        // The fetched number is wrapped in TColor so that QCOMPARE compares values of the same
        // type.
        QCOMPARE(Farvetekst::farve(tekst), TColor(farve));
    }

    // Only the edit's reading knows the button face; GetFarve alone reads
    // the plain dark red.
    void getFarveReadsTheDigits()
    {
        // GetFarve takes the digits at face value, so the text that farve maps to clBtnFace gives
        // RGB(15, 0, 0). The next line checks that GetColor and GetFarve undo each other for an
        // ordinary colour.
        QCOMPARE(Farvetekst::GetFarve("#0F0000"), RGB(15, 0, 0));
        QCOMPARE(Farvetekst::GetFarve(Farvetekst::GetColor(RGB(255, 133, 10))), RGB(255, 133, 10));
    }

    // Get16Tal keeps case and keeps only hex digits and "#" signs, adding a leading "#" when the
    // text has none. Blanks, letters past F and characters above code 255 are dropped, so empty or
    // all-invalid input leaves "#".
    void cleaning_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("renset");
        QTest::newRow("empty") << "" << "#";
        QTest::newRow("blanks") << "#ff 85 0a" << "#ff850a";
        QTest::newRow("x") << "x" << "#";
        QTest::newRow("G") << "#FFG" << "#FF";
        QTest::newRow("above code 255") << QString::fromUtf8("#ő12") << "#12";
        QTest::newRow("pasted without #") << "FF850A" << "#FF850A";
        QTest::newRow("a second #") << "#FF#50A" << "#FF#50A";
        QTest::newRow("clean already") << "#A0A0A4" << "#A0A0A4";
    }
    void cleaning()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, renset);
        QCOMPARE(Farvetekst::Get16Tal(tekst), renset);
        // A second cleaning must change nothing: the output of Get16Tal is already clean.
        QCOMPARE(Farvetekst::Get16Tal(renset), renset);
    }

    void fileLines()
    {
        const auto d = UrDesign::fraLinier(normalUr);
        QVERIFY(d);
        QCOMPARE(d->dimensioner, (UrDimensioner{10, 1, 16, 2, 4, 3, 2}));
        QCOMPARE(d->farver[1], QString("#C0C0C0"));
        QCOMPARE(d->Left, 40);
        QCOMPARE(d->Top, -30);
        QCOMPARE(QSize(d->Width, d->Height), QSize(200, 200));
        QVERIFY(d->gennemsigtig && d->rundt && d->analog);
        QCOMPARE(d->oldHeight, 200);
        // linier() must give back the very lines that were read, so reading and writing make a
        // full round trip.
        QCOMPARE(d->linier(), normalUr);
    }

    void fileRoundTrip()
    {
        // The flags and the height are changed before saving, so the comparison with hent's result
        // depends on what gem wrote and not on normalUr.
        UrDesign d = *UrDesign::fraLinier(normalUr);
        d.gennemsigtig = false;
        d.analog = false;
        d.Height = 49 + 30;
        const QString fil = testHome() + "/gem.txt";
        QVERIFY(d.gem(fil));
        // gem ends each of the 23 lines with CRLF, the last one included.
        QCOMPARE(readFile(fil).count("\r\n"), 23);
        QVERIFY(readFile(fil).startsWith("10\r\n1\r\n16\r\n"));
        QCOMPARE(UrDesign::hent(fil), std::optional<UrDesign>(d));
    }

    // A flag is on for any number but 0.
    void flags()
    {
        const auto d = UrDesign::fraLinier(withLine(withLine(normalUr, 20, "2"), 22, "0"));
        QVERIFY(d);
        QVERIFY(d->gennemsigtig);
        QVERIFY(!d->analog);
        QCOMPARE(d->linier().at(19), QString("1"));
    }

    // fraLinier wants exactly 23 lines, numbers where numbers belong and a non-empty last line.
    // Each row breaks just one of these rules.
    void noDesign_data()
    {
        QTest::addColumn<QStringList>("linier");
        QTest::newRow("22 lines") << normalUr.mid(0, 22);
        QTest::newRow("24 lines") << normalUr + QStringList{"0"};
        QTest::newRow("23 and an empty line") << normalUr + QStringList{""};
        QTest::newRow("a word in line 1") << withLine(normalUr, 1, "ti");
        QTest::newRow("a word in line 16") << withLine(normalUr, 16, "venstre");
        QTest::newRow("line 23 empty") << withLine(normalUr, 23, "");
        QTest::newRow("a word for a flag") << withLine(normalUr, 21, "ja");
    }
    void noDesign()
    {
        QFETCH(QStringList, linier);
        QVERIFY(!UrDesign::fraLinier(linier));
        const QString fil = testHome() + "/skadet.txt";
        // The same lines, written to a file in the Ansi encoding, must fail through hent as well.
        QVERIFY(writeFile(fil, TextFile::encode(TextFile::joinLines(linier), TextFile::Encoding::Ansi)));
        QVERIFY(!UrDesign::hent(fil));
    }

    // A colour line is kept as it stands; the edit reads it.
    void colourLinesAsTheyStand()
    {
        const auto d = UrDesign::fraLinier(withLine(normalUr, 8, "rød"));
        QVERIFY(d);
        QCOMPARE(d->farver[0], QString("rød"));
    }

    // A folder named like a design file makes gem fail and makes hent give nothing, just as a path
    // that does not exist does.
    void missingOrUnwritable()
    {
        QVERIFY(!UrDesign::hent(testHome() + "/findes-ikke.txt"));
        const QString mappe = testHome() + "/mappe.txt";
        QVERIFY(QDir().mkpath(mappe));
        QVERIFY(!UrDesign::fraLinier(normalUr)->gem(mappe));
        QVERIFY(!UrDesign::hent(mappe));
    }

    void predefinedDesigns()
    {
        // Each predefined design must start with the button-face background, and each of its
        // colour texts must read as a colour.
        const auto &designs = praedefineredeDesigns();
        QStringList navne;
        for (const PraedefineretDesign &d : designs) {
            navne << QString::fromUtf8(d.navn);
            QCOMPARE(d.farver[0], QString("#0F0000"));
            for (const QString &f : d.farver)
                QVERIFY2(Farvetekst::farve(f) != clNone, qPrintable(f));
        }
        QCOMPARE(navne, QStringList({"Normal ur", "Gennemsigtigt ur", "Øjet", "Bananen", "Blomsten", "Luppen",
                                     "Solen", "Æblet"}));
        // Øjet is wider than it is high and Bananen is higher than it is wide; Bananen's
        // dimensions are checked in full.
        QCOMPARE(designs[2].facon, UrFacon::Bredere);
        QCOMPARE(designs[3].facon, UrFacon::Hoejere);
        QCOMPARE(designs[3].dimensioner, (UrDimensioner{1, 8, 16, 3, 7, 5, 3}));
        QCOMPARE(designs[0].farver, UrDesign::fraLinier(normalUr)->farver);
    }
};

int main(int argc, char **argv)
{
    // The test environment is set up before the application object exists. A core application is
    // enough, since no test in this file shows a window.
    TestEnvironment environment;
    QCoreApplication app(argc, argv);
    TestUrDesign tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_urdesign.moc"
