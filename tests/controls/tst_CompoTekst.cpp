/*
 * Qt Test suite for the frame painters (TXRamme, TXCompoRamme) and the text layout of TCompoTekst.
 * Each test draws onto a small TCanvas and compares the picture with a letter map or with a
 * reference picture drawn the plain way through ref. The helpers in the anonymous namespace make
 * blank canvases, read pixels back as letters, give frames four distinct colours and pick
 * installed font families. initTestCase must run first: it stores the families and the monospaced
 * character width cw and height ch, which later tests and data functions use to size rectangles in
 * characters.
 */
#include "testsupport.h"

#include "controls/CompoTekst.h"

#include <QFontDatabase>

#include <climits>

namespace {

// Fill of every blank canvas, read back as '.' by kort, so any pixel a routine did not touch shows
// as a dot.
constexpr TColor baggrund = 0x123456;

// The colours of a frame as letters, so that a small frame reads as a map.
const QList<QPair<QChar, TColor>> bogstaver = {
    {u'.', baggrund}, {u'L', clRed}, {u'S', clBlue}, {u'F', clLime},
    {u'f', clYellow}, {u'B', ColorToRGB(clBtnFace)}, {u'K', clBlack},
};

// Sets the brush colour to the fill as well as the pixels, so two blank canvases of the same size
// and fill compare equal, which the image comparisons depend on.
TCanvas blank(int w, int h, TColor fill = baggrund)
{
    TCanvas c;
    c.SetSize(w, h, fill);
    c.Brush.Color = fill;
    return c;
}

// Builds one string per pixel row, one letter per pixel, from bogstaver. Colours not in the table
// become '?', so a map with a stray colour never matches. The inner loop does not stop at a match,
// so when two entries give the same RGB the later one wins. An 11 by 11 canvas gives 11 strings of
// 11 letters.
QStringList kort(const TCanvas &c)
{
    QStringList rows;
    for (int y = 0; y < c.Height(); ++y) {
        QString row;
        for (int x = 0; x < c.Width(); ++x) {
            QChar ch = u'?';
            // Compares through ColorToRGB so that system colours such as clBtnFace match by their
            // resolved RGB value.
            for (const auto &[b, farve] : bogstaver)
                if (ColorToRGB(farve) == c.Pixel(x, y))
                    ch = b;
            row += ch;
        }
        rows << row;
    }
    return rows;
}

// Gives the light, shadow, flat-ring and field colours four different values that bogstaver maps
// to L, S, F and f, so each pixel shows which role painted it.
void farvelaeg(TXRamme &r)
{
    r.SetFarveLys(clRed);
    r.SetFarveSkygge(clBlue);
    r.SetFarve(clLime);
    r.SetFeltFarve(clYellow);
}

// A font family of this computer, monospaced when asked for, so that a
// test can count widths in characters.
QString familie(bool fast)
{
    const QStringList families = QFontDatabase::families();
    for (const QString &f : families) {
        if (fast != QFontDatabase::isFixedPitch(f))
            continue;
        QFont font(f);
        font.setPixelSize(16);
        const QFontMetrics fm(font);
        // At pixel size 16 the metrics must agree with the flag: a monospaced family needs 'i' as
        // wide as 'W' and wider than 3 pixels, a proportional one needs 'i' narrower than 'W'. The
        // first family in database order that passes is returned.
        if (fast ? fm.horizontalAdvance(u'i') == fm.horizontalAdvance(u'W') && fm.horizontalAdvance(u'i') > 3
                 : fm.horizontalAdvance(u'i') < fm.horizontalAdvance(u'W'))
            return f;
    }
    // An empty result makes initTestCase skip the whole test case.
    return {};
}

// Only name, height and colour are set, so every other field keeps its default value, and
// comparisons of whole TFont values cover those fields too.
TFont font(const QString &family, TColor color, int height = -16)
{
    TFont f;
    f.Name = family;
    f.Height = height;
    f.Color = color;
    return f;
}

// Draws text the plain way, as the reference a layout must match.
void ref(TCanvas &c, int x, int y, const QString &text, const TFont &f)
{
    c.Font = f;
    // A clear brush keeps the text cell from being filled. bsSolid is restored afterwards because
    // the tests expect SkrivTekst to leave the style solid.
    c.Brush.Style = bsClear;
    c.TextOut(x, y, text);
    c.Brush.Style = bsSolid;
}

bool harFarve(const QImage &image, TColor farve)
{
    // Only an exact RGB match counts, so a colour is found only where some pixel was painted in
    // exactly that colour.
    const QRgb rgb = toQColor(farve).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == rgb)
                return true;
    return false;
}

} // namespace

// Qt Test calls the private slots in declaration order, starting with initTestCase. A slot named
// X_data supplies the rows that X reads with QFETCH.
class TestCompoTekst : public QObject
{
    Q_OBJECT

    QString m_fast;  // monospaced family
    QString m_fri;   // proportional family
    int cw = 0;      // character width of the monospaced font
    int ch = 0;      // its text height
    // Negative pixel height passed to font(); initTestCase replaces the default with the first
    // height at which the monospaced widths add up.
    int m_fastHeight = -16;

    // Black monospaced font at the chosen height. Each calculation with cw and ch assumes text
    // drawn in this font.
    TFont fast() const { return font(m_fast, clBlack, m_fastHeight); }

private Q_SLOTS:
    void initTestCase()
    {
        m_fast = familie(true);
        m_fri = familie(false);
        if (m_fast.isEmpty() || m_fri.isEmpty())
            QSKIP("no monospaced and proportional font families installed");
        // A size at which the characters of the monospaced font are whole
        // pixels wide, so that widths add up.
        TCanvas c = blank(10, 10);
        // Tries heights 14 to 40 and stops at the first where ten 'a' are exactly ten times one
        // 'a' wide. For example, 'a' = 9 and "aaaaaaaaaa" = 90 accepts that height, and cw then
        // becomes 9. The loop condition ends the search once cw is nonzero.
        for (int h = 14; h <= 40 && cw == 0; ++h) {
            c.Font = font(m_fast, clBlack, -h);
            if (c.TextWidth(QStringLiteral("aaaaaaaaaa")) == 10 * c.TextWidth(QStringLiteral("a")))
                m_fastHeight = -h;
            else
                continue;
            cw = c.TextWidth(QStringLiteral("a"));
            ch = c.TextHeight(QStringLiteral("a"));
        }
        if (cw == 0)
            QSKIP("no size of the monospaced font has whole-pixel characters");
        // Checks that a space is also cw wide, so a wrapped line such as "aa bb" is exactly 5 cw.
        QCOMPARE(c.TextWidth(QStringLiteral("aa bb")), 5 * cw);
    }

    // ------------------------------------------------------------ frames

    void frameDefaults()
    {
        // A default-constructed frame draws nothing: no rings, flat type, depth 0, and all flags
        // off.
        TXCompoRamme r;
        QCOMPARE(r.Bredde(), 0);
        QCOMPARE(r.Art(), rtIngen);
        QCOMPARE(r.Dybde(), 0);
        QCOMPARE(r.Farve(), clBlack);
        QCOMPARE(r.FarveSkygge(), clBtnShadow);
        QCOMPARE(r.FarveLys(), clBtnHighlight);
        QCOMPARE(r.Retning(), reLodret);
        QCOMPARE(r.KlikType(), ktLodret);
        QVERIFY(!r.FarveFelt() && !r.Omrids() && !r.TilpasAlign() && !r.NytClientRekt() && !r.AnvendOmrids());
        // The six distances and extras are checked together through their sum.
        QCOMPARE(r.AfstandLodret() + r.AfstandVandret() + r.EkstraOppe() + r.EkstraNede() + r.EkstraVenstre()
                     + r.EkstraHojre(),
                 0);
    }

    // Tested setters report a real change only, untested ones every call,
    // and store-only ones never.
    void frameChangeReports_data()
    {
        // sameValue is the number of OnChange signals expected when the current value is written
        // back. newValue is the number of further signals expected when a different value is
        // written. TilpasAlign and IndreFelt report on both writes (1, 1); KlikType and the last
        // three rows never report (0, 0).
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("sameValue");
        QTest::addColumn<int>("newValue");
        QTest::newRow("Bredde") << "Bredde" << QVariant(3) << 0 << 1;
        QTest::newRow("Art") << "Art" << QVariant::fromValue(rtRiflet) << 0 << 1;
        QTest::newRow("FarveLys") << "FarveLys" << QVariant(quint32(clRed)) << 0 << 1;
        QTest::newRow("Omrids") << "Omrids" << QVariant(true) << 0 << 1;
        QTest::newRow("EkstraOppe") << "EkstraOppe" << QVariant(2) << 0 << 1;
        QTest::newRow("AktivFarve") << "AktivFarve" << QVariant(quint32(clRed)) << 0 << 1;
        QTest::newRow("Retning") << "Retning" << QVariant::fromValue(reBegge) << 0 << 1;
        QTest::newRow("NytClientRekt") << "NytClientRekt" << QVariant(true) << 0 << 1;
        QTest::newRow("TilpasAlign") << "TilpasAlign" << QVariant(true) << 1 << 1;
        QTest::newRow("IndreFelt") << "IndreFelt" << QVariant(true) << 1 << 1;
        QTest::newRow("KlikType") << "KlikType" << QVariant::fromValue(ktAlle) << 0 << 0;
        QTest::newRow("FarveAktiv") << "FarveAktiv" << QVariant(true) << 0 << 0;
        QTest::newRow("FarveOver") << "FarveOver" << QVariant(true) << 0 << 0;
        QTest::newRow("AnvendOmrids") << "AnvendOmrids" << QVariant(true) << 0 << 0;
    }
    // Works through the meta-object by property name, so one body covers every setter listed in
    // the data.
    void frameChangeReports()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(int, sameValue);
        QFETCH(int, newValue);
        TXCompoRamme r;
        QSignalSpy spy(&r, &TXRamme::OnChange);
        const QByteArray name = property.toLatin1();
        // Writes the value that is already there, which must not report for tested setters.
        QVERIFY(r.setProperty(name, r.property(name)));
        QCOMPARE(spy.count(), sameValue);
        QVERIFY(r.setProperty(name, value));
        // Reading the property back checks that the new value was stored, and not only that a
        // signal was sent.
        QCOMPARE(r.property(name), value);
        QCOMPARE(spy.count(), sameValue + newValue);
        // When a signal was sent, its first argument must be the frame itself.
        if (!spy.isEmpty())
            QCOMPARE(spy.first().first().value<QObject *>(), &r);
    }

    // Each ring read from its left and right column: u = light outside
    // (raised), i = shadow outside (sunk), - = flat.
    void ringDirections_data()
    {
        // Columns: frame type, width in rings, depth, rib width, and the expected ring letters
        // from the outside in. In "ribs 1 and 2" on width 10, a unit of 1 raised ring, 2 flat
        // rings and 1 sunk ring repeats every 4 rings, and the third unit is cut after two rings.
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("bredde");
        QTest::addColumn<int>("dybde");
        QTest::addColumn<int>("rifle");
        QTest::addColumn<QString>("rings");
        QTest::newRow("raised, depth 1") << int(rtUd) << 4 << 1 << 0 << "u--i";
        QTest::newRow("sunk, depth 1") << int(rtInd) << 4 << 1 << 0 << "i--u";
        QTest::newRow("raised, depth 2 of 3") << int(rtUd) << 3 << 2 << 0 << "uui";
        QTest::newRow("sunk, depth 0") << int(rtInd) << 3 << 0 << 0 << "iii";
        QTest::newRow("ribs 1 and 2") << int(rtRiflet) << 10 << 1 << 2 << "u--iu--iu-";
        QTest::newRow("ribs 2 and 0") << int(rtRiflet) << 8 << 2 << 0 << "uuiiuuii";
        QTest::newRow("depth beyond the width") << int(rtUd) << 3 << 5 << 0 << "uuu";
        QTest::newRow("flat, any depth") << int(rtIngen) << 3 << 2 << 0 << "---";
        QTest::newRow("ribs, depth 0") << int(rtRiflet) << 3 << 0 << 4 << "uuu";
        QTest::newRow("negative depth") << int(rtUd) << 3 << -1 << 0 << "---";
        QTest::newRow("ribs, negative depth") << int(rtRiflet) << 6 << -1 << 3 << "------";
    }
    // Draws on (0, 0, 29, 29) of a 30 by 30 picture and reads ring i at row 15, away from the
    // corners. Column i is its left side and column 29 - i its right side.
    void ringDirections()
    {
        QFETCH(int, art);
        QFETCH(int, bredde);
        QFETCH(int, dybde);
        QFETCH(int, rifle);
        QFETCH(QString, rings);
        TXRamme r;
        farvelaeg(r);
        r.SetArt(TRammeType(art));
        r.SetBredde(bredde);
        r.SetDybde(dybde);
        r.SetRifleBredde(rifle);
        TCanvas c = blank(30, 30);
        r.MakeRamme(c, Rect(0, 0, 29, 29));
        QString seen;
        for (int i = 0; i < bredde; ++i) {
            const TColor left = c.Pixel(i, 15), right = c.Pixel(29 - i, 15);
            // Red on the left and blue on the right means light outside; the reverse means shadow
            // outside. Lime on both sides is a flat ring, and anything else gives '?', which fails
            // the comparison.
            seen += left == clRed && right == clBlue        ? u'u'
                    : left == clBlue && right == clRed      ? u'i'
                    : left == clLime && right == clLime     ? u'-'
                                                            : u'?';
        }
        QCOMPARE(seen, rings);
    }

    // Small frames on (0, 0, 9, 9), drawn on an 11 x 11 picture:
    // L light, S shadow, F Farve, f FeltFarve, B button face, K black.
    void framePixels_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<int>("bredde");
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("fyld");
        QTest::addColumn<bool>("omrids");
        QTest::addColumn<bool>("anvendOmrids");
        QTest::addColumn<QStringList>("map");
        // Each map has one untouched last column or row where the drawn area ends. The rings cover
        // columns and rows 0 to 9, so the right and bottom coordinates of the rectangle are
        // painted. The fill alone in the second row covers only 0 to 8, and the outline lies on 0
        // to 8.
        const QString dots(11, u'.');
        QTest::newRow("no ring, no fill: nothing")
            << "MakeRamme" << 0 << int(rtUd) << false << true << false << QStringList(11, dots);
        QTest::newRow("no ring: the fill only, no outline")
            << "MakeRamme" << 0 << int(rtUd) << true << true << false
            << (QStringList(9, QStringLiteral("fffffffff..")) << dots << dots);
        QTest::newRow("one raised ring") << "MakeRamme" << 1 << int(rtUd) << false << false << false
                                         << QStringList{"LLLLLLLLLS.", "L........S.", "L........S.", "L........S.",
                                                        "L........S.", "L........S.", "L........S.", "L........S.",
                                                        "L........S.", "LSSSSSSSSS.", dots};
        QTest::newRow("two rings and the fill inside them")
            << "MakeRamme" << 2 << int(rtUd) << true << false << false
            << QStringList{"LLLLLLLLLS.", "LLLLLLLLSS.", "LLffffffSS.", "LLffffffSS.",
                           "LLffffffSS.", "LLffffffSS.", "LLffffffSS.", "LLffffffSS.",
                           "LLSSSSSSSS.", "LSSSSSSSSS.", dots};
        QTest::newRow("outline after three rings")
            << "MakeRamme" << 3 << int(rtUd) << false << true << false
            << QStringList{"FFFFFFFFFS.", "FLLLLLLLFS.", "FLLLLLLSFS.", "FLL....SFS.",
                           "FLL....SFS.", "FLL....SFS.", "FLL....SFS.", "FLLSSSSSFS.",
                           "FFFFFFFFFS.", "LSSSSSSSSS.", dots};
        QTest::newRow("negative width: fill all, then the outline")
            << "MakeRamme" << -1 << int(rtUd) << true << true << false
            << QStringList{"FFFFFFFFFf.", "FfffffffFf.", "FfffffffFf.", "FfffffffFf.",
                           "FfffffffFf.", "FfffffffFf.", "FfffffffFf.", "FfffffffFf.",
                           "FFFFFFFFFf.", "ffffffffff.", dots};
        QTest::newRow("given type with AnvendOmrids: one ring more and the outline")
            << "MakeRammeArt" << 0 << int(rtUd) << false << false << true
            << QStringList{"FFFFFFFFFS.", "F.......FS.", "F.......FS.", "F.......FS.",
                           "F.......FS.", "F.......FS.", "F.......FS.", "F.......FS.",
                           "FFFFFFFFFS.", "LSSSSSSSSS.", dots};
        QTest::newRow("standard frame")
            << "MakeStandard" << 0 << int(rtIngen) << false << false << false
            << QStringList{"KKKKKKKKK..", "KLLLLLLLK..", "KLLLLLLSK..", "KLLBBBBSK..",
                           "KLLBBBBSK..", "KLLBBBBSK..", "KLLBBBBSK..", "KLLSSSSSK..",
                           "KKKKKKKKK..", dots, dots};
    }
    // Sets up a frame from the row's settings, then calls the drawing routine named in the row.
    void framePixels()
    {
        QFETCH(QString, routine);
        QFETCH(int, bredde);
        QFETCH(int, art);
        QFETCH(bool, fyld);
        QFETCH(bool, omrids);
        QFETCH(bool, anvendOmrids);
        QFETCH(QStringList, map);
        TXRamme r;
        farvelaeg(r);
        r.SetBredde(bredde);
        r.SetFarveFelt(fyld);
        r.SetOmrids(omrids);
        r.SetAnvendOmrids(anvendOmrids);
        TCanvas c = blank(11, 11);
        if (routine == "MakeRamme") {
            r.SetArt(TRammeType(art));
            r.MakeRamme(c, Rect(0, 0, 9, 9));
        } else if (routine == "MakeRammeArt") {
            r.MakeRammeArt(c, Rect(0, 0, 9, 9), TRammeType(art));
            // MakeRammeArt draws with the given type but leaves the stored type at its default.
            QCOMPARE(r.Art(), rtIngen);
        } else {
            // MakeStandard takes its direction as an argument. Its map uses black and button face,
            // colours this frame was never given.
            r.MakeStandard(c, Rect(0, 0, 9, 9), rrUd);
        }
        QCOMPARE(kort(c), map);
    }

    // Which colour a flat ring takes. Art is left at its default flat type, and FarveAktiv takes
    // precedence over FarveOver when both are on.
    void flatRingColour_data()
    {
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<bool>("over");
        QTest::addColumn<quint32>("farve");
        QTest::newRow("Farve") << false << false << quint32(clLime);
        QTest::newRow("FarveOver") << false << true << quint32(clFuchsia);
        QTest::newRow("FarveAktiv wins") << true << true << quint32(clAqua);
    }
    void flatRingColour()
    {
        QFETCH(bool, aktiv);
        QFETCH(bool, over);
        QFETCH(quint32, farve);
        TXRamme r;
        farvelaeg(r);
        r.SetAktivFarve(clAqua);
        r.SetOverFarve(clFuchsia);
        r.SetFarveAktiv(aktiv);
        r.SetFarveOver(over);
        r.SetBredde(2);
        TCanvas c = blank(11, 11);
        r.MakeRamme(c, Rect(0, 0, 9, 9));
        // Checks pixels on both rings and on three sides: the outer left (0, 5), the inner
        // top-left corner (1, 1), the outer right (9, 5) and the inner bottom (5, 8).
        for (const QPoint p : {QPoint(0, 5), QPoint(1, 1), QPoint(9, 5), QPoint(5, 8)})
            QCOMPARE(c.Pixel(p.x(), p.y()), TColor(farve));
    }

    // TempRamme and TempRammeCol draw with a type, or a type and colour, passed only for that
    // call. The stored type and colour stay unchanged, and no OnChange is sent.
    void temporaryTypeAndColour()
    {
        TXRamme r;
        farvelaeg(r);
        r.SetBredde(1);
        r.SetArt(rtUd);
        r.SetOmrids(true);
        QSignalSpy spy(&r, &TXRamme::OnChange);
        TCanvas c = blank(11, 11);
        r.TempRamme(c, Rect(0, 0, 9, 9), rtInd);
        // (0, 9) is the bottom pixel of the left column, which a sunk ring paints in the shadow
        // colour.
        QCOMPARE(c.Pixel(0, 9), clBlue); // sunk: shadow on the left
        r.TempRammeCol(c, Rect(0, 0, 9, 9), rtIngen, clPurple);
        QCOMPARE(c.Pixel(9, 9), clPurple); // flat ring in the given colour
        // (0, 0) lies on the outline, which also takes the colour passed to TempRammeCol.
        QCOMPARE(c.Pixel(0, 0), clPurple); // and the outline too
        QCOMPARE(r.Art(), rtUd);
        QCOMPARE(r.Farve(), clLime);
        QCOMPARE(spy.count(), 0);
    }

    // Sets nearly every property of the source away from its default, then expects Assign to copy
    // all of them with exactly one OnChange.
    void assignCopiesEverything()
    {
        TXCompoRamme kilde;
        farvelaeg(kilde);
        kilde.SetBredde(4);
        kilde.SetArt(rtRiflet);
        kilde.SetDybde(1);
        kilde.SetRifleBredde(2);
        kilde.SetOmrids(true);
        kilde.SetFarveFelt(true);
        kilde.SetEkstraHojre(7);
        kilde.SetAfstandLodret(3);
        kilde.SetKlikType(ktIndre);
        kilde.SetFarveAktiv(true);
        kilde.SetAnvendOmrids(true);
        kilde.SetNytClientRect(true);
        kilde.SetTilpasAlign(true);

        TXCompoRamme maal;
        QSignalSpy spy(&maal, &TXRamme::OnChange);
        maal.Assign(kilde);
        QCOMPARE(spy.count(), 1);
        const QMetaObject *mo = kilde.metaObject();
        // Starts after QObject's own properties, so objectName is skipped and only the frame's
        // declared properties are compared.
        for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i)
            QCOMPARE(maal.property(mo->property(i).name()), kilde.property(mo->property(i).name()));
        TCanvas a = blank(20, 20), b = blank(20, 20);
        kilde.MakeRamme(a, Rect(0, 0, 19, 19));
        maal.MakeRamme(b, Rect(0, 0, 19, 19));
        // Equal properties must also give pixel-equal drawings on a 20 by 20 picture.
        QCOMPARE(b.image(), a.image());

        // A copy, not a share: changing one leaves the other; copying the
        // same values again reports nothing.
        kilde.SetBredde(1);
        QCOMPARE(maal.Bredde(), 4);
        kilde.SetBredde(4);
        maal.Assign(kilde);
        // The source is back at width 4, so the second Assign copies equal values, and the count
        // stays at the one signal from the first Assign.
        QCOMPARE(spy.count(), 1);
    }

    // The call with INT_MAX rings must return and give the same picture as 200 rings on a 20 by 20
    // picture.
    void hugeFrameStillEnds()
    {
        // Rings far beyond the picture change nothing that a smaller count
        // would not.
        TXRamme r;
        farvelaeg(r);
        r.SetArt(rtUd);
        r.SetFarveFelt(true);
        r.SetOmrids(true);
        TCanvas a = blank(20, 20), b = blank(20, 20);
        r.SetBredde(INT_MAX);
        r.MakeRamme(a, Rect(0, 0, 19, 19));
        r.SetBredde(200);
        r.MakeRamme(b, Rect(0, 0, 19, 19));
        QCOMPARE(a.image(), b.image());
        // A negative width fills the whole rectangle, as in the framePixels row, so the centre
        // pixel shows the field colour.
        r.SetBredde(INT_MIN);
        r.MakeRamme(a, Rect(0, 0, 19, 19));
        QCOMPARE(a.Pixel(10, 10), clYellow);
    }

    // ------------------------------------------------------------ text layout

    void textDefaults()
    {
        // Defaults: an active shift of 2 pixels each way, centred in both directions, no margins
        // or line distance, every effect type ttNormal, and a default FontAktiv.
        TCompoTekst t;
        QCOMPARE(t.AktivVandret(), 2);
        QCOMPARE(t.AktivLodret(), 2);
        QCOMPARE(t.AlignVandret(), tvCenter);
        QCOMPARE(t.AlignLodret(), tlCenter);
        QCOMPARE(t.MargenOppe() + t.MargenNede() + t.MargenVenstre() + t.MargenHojre() + t.LinieAfstand(), 0);
        QVERIFY(!t.OpdelTekst() && !t.Genkey() && !t.LodretTekst() && !t.HojreStillet() && !t.TypeTekst());
        for (TTekstType e : {t.Normal(), t.Aktiv(), t.Over(), t.OverAktiv(), t.Inaktiv()})
            QCOMPARE(e, ttNormal);
        QCOMPARE(t.FontAktiv(), TFont());
    }

    void textChangeReports()
    {
        TCompoTekst t;
        QSignalSpy spy(&t, &TCompoTekst::OnChange);
        // 0 is already the top margin, yet one signal is sent: this setter reports every call.
        t.SetMargenOppe(0);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().value<QObject *>(), &t);
        // HojreStillet is store-only: switching it on and off sends nothing.
        t.SetHojreStillet(true);
        t.SetHojreStillet(false);
        QCOMPARE(spy.count(), 1);
        // SetNormal and SetDybdeLodret each report once, even with their current values, which
        // takes the count from 1 to 3.
        t.SetNormal(ttNormal);
        t.SetDybdeLodret(0);
        QCOMPARE(spy.count(), 3);

        // The fonts are copies: the caller's later changes stay its own.
        TFont f = font(m_fri, clRed, -20);
        t.SetFontAktiv(f);
        QCOMPARE(spy.count(), 4);
        // Changing the caller's font after SetFontAktiv must not reach the stored copy.
        f.Color = clBlue;
        f.Height = -30;
        QCOMPARE(t.FontAktiv(), font(m_fri, clRed, -20));
    }

    void emptyTextChangesNothing()
    {
        // An empty string must leave the pixels, the canvas font and the brush colour exactly as
        // they were.
        TCompoTekst t;
        TCanvas c = blank(100, 40);
        c.Font = font(m_fri, clRed);
        c.Brush.Color = clAqua;
        const QImage before = c.image();
        t.SkrivTekst(c, Rect(0, 0, 100, 40), fast(), QString(), 0);
        QCOMPARE(c.image(), before);
        QCOMPARE(c.Font, font(m_fri, clRed));
        QCOMPARE(c.Brush.Color, clAqua);
    }

    void singleLinePlacement_data()
    {
        QTest::addColumn<int>("vandret");
        QTest::addColumn<int>("lodret");
        QTest::newRow("centre, centre") << int(tvCenter) << int(tlCenter);
        QTest::newRow("left, top") << int(tvVenstre) << int(tlOppe);
        QTest::newRow("right, bottom") << int(tvHojre) << int(tlNede);
        QTest::newRow("centre, bottom") << int(tvCenter) << int(tlNede);
    }
    void singleLinePlacement()
    {
        QFETCH(int, vandret);
        QFETCH(int, lodret);
        TCompoTekst t;
        t.setAlignVandret(TAlignVandret(vandret));
        t.SetAlignLodret(TAlignLodret(lodret));
        t.SetMargenVenstre(3);
        t.SetMargenOppe(4);
        t.SetMargenHojre(5);
        t.SetMargenNede(6);
        const TFont f = font(m_fri, clBlack);
        const QString tekst = QStringLiteral("Tid 12:00");
        TCanvas c = blank(220, 80), r = blank(220, 80);
        c.Brush.Color = clAqua;
        // Rectangle (10, 10, 210, 70) with margins left 3, top 4, right 5 and bottom 6.
        t.SkrivTekst(c, Rect(10, 10, 210, 70), f, tekst, 0);
        // SkrivTekst must leave the caller's brush colour and a solid brush style.
        QCOMPARE(c.Brush.Color, clAqua);
        QCOMPARE(c.Brush.Style, bsSolid);

        // Inside the margins: (13, 14) to (205, 64), W = 192, H = 50.
        r.Font = f;
        const int w = r.TextWidth(tekst), h = r.TextHeight(tekst);
        // Centring uses integer division: for a text 60 pixels wide, x = 13 + (192 - 60) / 2 = 79.
        // Right alignment ends the text at the inner right edge 205.
        const int x = vandret == tvCenter ? 13 + (192 - w) / 2 : vandret == tvVenstre ? 13 : 205 - w;
        const int y = lodret == tlCenter ? 14 + (50 - h) / 2 : lodret == tlOppe ? 14 : 64 - h;
        ref(r, x, y, tekst, f);
        QCOMPARE(c.image(), r.image());
        // Makes sure something was drawn, so the comparison cannot pass on two blank pictures.
        QVERIFY(c.image() != blank(220, 80).image());
    }

    void truncatedLine()
    {
        // Room for five and a half characters: the first five, right-aligned
        // so that the last one ends at the right edge; no ellipsis.
        TCompoTekst t;
        t.setAlignVandret(tvHojre);
        t.SetAlignLodret(tlOppe);
        const TFont f = fast();
        // With cw = 9, right = 20 + 45 + 4 = 69, and the expected "abcde" starts at 69 - 45 = 24.
        const int right = 20 + 5 * cw + cw / 2;
        TCanvas c = blank(200, 40), r = blank(200, 40);
        t.SkrivTekst(c, Rect(20, 0, right, 40), f, QStringLiteral("abcdefghij"), 0);
        ref(r, right - 5 * cw, 0, QStringLiteral("abcde"), f);
        QCOMPARE(c.image(), r.image());
    }

    // A rectangle one pixel shorter than a line, or a column one pixel narrower than a character,
    // must leave the picture unchanged.
    void lineTallerThanTheRectangle()
    {
        TCompoTekst t;
        TCanvas c = blank(200, 40);
        const QImage before = c.image();
        t.SkrivTekst(c, Rect(0, 0, 200, ch - 1), fast(), QStringLiteral("abc"), 0);
        QCOMPARE(c.image(), before);
        t.SetLodretTekst(true);
        t.SkrivTekst(c, Rect(0, 0, cw - 1, 40), fast(), QStringLiteral("abc"), 0);
        QCOMPARE(c.image(), before);
    }

    // The font of each state, by its colour: CTFont black, FontAktiv red,
    // FontOver blue, FontInAktiv green.
    void stateFont_data()
    {
        // The state is the last argument of SkrivTekst: 0 normal, 1 active, 2 over, 3 over while
        // active, 4 inactive; 5 and 255 fall back to normal. typeTekst switches the effects on.
        // With effects on, state 2 is expected in FontAktiv's red.
        QTest::addColumn<bool>("typeTekst");
        QTest::addColumn<int>("state");
        QTest::addColumn<quint32>("farve");
        QTest::newRow("normal") << false << 0 << quint32(clBlack);
        QTest::newRow("active") << false << 1 << quint32(clRed);
        QTest::newRow("over") << false << 2 << quint32(clBlue);
        QTest::newRow("over, effects on, plain") << true << 2 << quint32(clRed);
        QTest::newRow("over while active") << false << 3 << quint32(clRed);
        QTest::newRow("over while active, effects on") << true << 3 << quint32(clRed);
        QTest::newRow("inactive") << true << 4 << quint32(clLime);
        QTest::newRow("state 5 as normal") << false << 5 << quint32(clBlack);
        QTest::newRow("state 255 as normal") << true << 255 << quint32(clBlack);
    }
    // All fonts share one height and differ only in colour. FontDybde's fuchsia must never appear,
    // because every effect type is still ttNormal.
    void stateFont()
    {
        QFETCH(bool, typeTekst);
        QFETCH(int, state);
        QFETCH(quint32, farve);
        TCompoTekst t;
        t.SetTypeTekst(typeTekst);
        t.SetFontAktiv(font(m_fri, clRed, -24));
        t.SetFontOver(font(m_fri, clBlue, -24));
        t.SetFontInAktiv(font(m_fri, clLime, -24));
        t.SetFontDybde(font(m_fri, clFuchsia, -24));
        TCanvas c = blank(200, 60, clWhite);
        t.SkrivTekst(c, Rect(0, 0, 200, 60), font(m_fri, clBlack, -24), QStringLiteral("HIH"), quint8(state));
        // Exactly one of the five colours may be present in the picture: the expected one.
        for (TColor f : {clBlack, clRed, clBlue, clLime, clFuchsia})
            QCOMPARE(harFarve(c.image(), f), f == TColor(farve));
    }

    void activeStateShiftsTheText()
    {
        // The same font is used for both states, so the only difference left is the active shift
        // of AktivVandret and AktivLodret, 2 and 2 by default.
        TCompoTekst t;
        const TFont f = font(m_fri, clBlack);
        t.SetFontAktiv(f);
        TCanvas normal = blank(200, 60), aktiv = blank(200, 60);
        t.SkrivTekst(normal, Rect(0, 0, 180, 40), f, QStringLiteral("Stop"), 0);
        t.SkrivTekst(aktiv, Rect(0, 0, 180, 40), f, QStringLiteral("Stop"), 1);
        // The active picture read from (2, 2) must equal the normal picture read from (0, 0).
        QCOMPARE(aktiv.image().copy(2, 2, 180, 40), normal.image().copy(0, 0, 180, 40));
        QVERIFY(normal.image() != blank(200, 60).image());
    }

    // A raised state draws a depth pass up and to the left, a sunk one
    // down and to the right, then the text in place; every call anew.
    void depthPass_data()
    {
        // dx and dy are the offsets of the depth pass from the text. The horizontal offset equals
        // the value given to SetDybdeLodret (1), and the vertical one the value given to
        // SetDybdeVandret (2).
        QTest::addColumn<int>("effekt");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("raised") << int(ttUd) << -1 << -2;
        QTest::newRow("sunk") << int(ttInd) << 1 << 2;
    }
    // With left and top alignment the text lands at (10, 10). The reference draws the red depth
    // pass first, then the black text over it.
    void depthPass()
    {
        QFETCH(int, effekt);
        QFETCH(int, dx);
        QFETCH(int, dy);
        TCompoTekst t;
        t.SetTypeTekst(true);
        t.SetNormal(TTekstType(effekt));
        t.SetDybdeLodret(1);
        t.SetDybdeVandret(2);
        t.setAlignVandret(tvVenstre);
        t.SetAlignLodret(tlOppe);
        const TFont tekst = font(m_fri, clBlack), dybde = font(m_fri, clRed);
        t.SetFontDybde(dybde);
        TCanvas r = blank(120, 40);
        ref(r, 10 + dx, 10 + dy, QStringLiteral("Alarm"), dybde);
        ref(r, 10, 10, QStringLiteral("Alarm"), tekst);
        // Drawing twice checks that no state from the first call changes the second, and that the
        // canvas ends with the text font.
        for (int gang = 0; gang < 2; ++gang) {
            TCanvas c = blank(120, 40);
            t.SkrivTekst(c, Rect(10, 10, 110, 35), tekst, QStringLiteral("Alarm"), 0);
            QCOMPARE(c.image(), r.image());
            QCOMPARE(c.Font, tekst);
        }
    }

    void underline_data()
    {
        // With Genkey on, '&' underlines the next character, "&&" draws one underlined '&', and a
        // trailing '&' draws nothing.
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QStringList>("tegn"); // drawn in order; "_" before a character underlines it
        QTest::newRow("&Fil") << "&Fil" << QStringList{"_F", "i", "l"};
        QTest::newRow("&& draws one underlined &") << "a&&b" << QStringList{"a", "_&", "b"};
        QTest::newRow("& at the end draws nothing") << "ab&" << QStringList{"a", "b"};
        QTest::newRow("no &") << "abc" << QStringList{"a", "b", "c"};
    }
    void underline()
    {
        QFETCH(QString, tekst);
        QFETCH(QStringList, tegn);
        TCompoTekst t;
        t.SetGenkey(true);
        t.setAlignVandret(tvVenstre);
        t.SetAlignLodret(tlOppe);
        const TFont f = font(m_fri, clBlack, -20);
        TCanvas c = blank(200, 40), r = blank(200, 40);
        t.SkrivTekst(c, Rect(10, 5, 190, 40), f, tekst, 0);
        r.Font = f;
        // With Genkey on, every row, even one without '&', starts half the width of "&" to the
        // right of the left edge.
        int x = 10 + r.TextWidth(QStringLiteral("&")) / 2;
        for (const QString &s : tegn) {
            TFont g = f;
            if (s.startsWith(u'_') && s.size() == 2)
                g.Style = fsUnderline;
            const QString c1 = s.right(1);
            ref(r, x, 5, c1, g);
            // The reference draws one character at a time and advances by that character's own
            // width, so the layout under test must place characters the same way.
            x += r.TextWidth(c1);
        }
        QCOMPARE(c.image(), r.image());
        // The underline must not stay in the canvas font after the call.
        QCOMPARE(c.Font.Style, 0);
    }

    void rightAlignedByHojreStillet()
    {
        // HojreStillet right-aligns a single line while AlignVandret stays at its default, centre.
        TCompoTekst t;
        t.SetHojreStillet(true);
        t.SetAlignLodret(tlOppe);
        const TFont f = fast();
        TCanvas c = blank(200, 60), r = blank(200, 60);
        t.SkrivTekst(c, Rect(0, 0, 150, 60), f, QStringLiteral("abc"), 0);
        ref(r, 150 - 3 * cw, 0, QStringLiteral("abc"), f);
        QCOMPARE(c.image(), r.image());
        QCOMPARE(t.AlignVandret(), tvCenter);

        // Wrapped text starts at the left all the same.
        t.SetOpdelTekst(true);
        TCanvas w = blank(200, 60), rw = blank(200, 60);
        t.SkrivTekst(w, Rect(0, 0, 150, 60), f, QStringLiteral("abc"), 0);
        ref(rw, 0, 0, QStringLiteral("abc"), f);
        QCOMPARE(w.image(), rw.image());
    }

    // Widths are whole characters plus half a character, so a further character never fits. "long
    // word broken" splits "abcdefg" into "abc", "def", "g" and puts "hi" on the next line. In "ab
    // cd", one space stays on the first line and the one at the break is dropped.
    void wrapped_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<int>("bredde");  // in characters
        QTest::addColumn<int>("rows");    // room in text heights, plus one pixel
        QTest::addColumn<int>("afstand");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("two lines") << "aa bb cc" << 6 << 3 << 0 << QStringList{"aa bb", "cc"};
        QTest::newRow("line distance 3") << "aa bb cc" << 6 << 3 << 3 << QStringList{"aa bb", "cc"};
        QTest::newRow("fits on one line") << "aa bb cc" << 8 << 3 << 0 << QStringList{"aa bb cc"};
        QTest::newRow("third line cut") << "aa bb cc dd" << 3 << 2 << 0 << QStringList{"aa", "bb"};
        QTest::newRow("long word broken") << "abcdefg hi" << 3 << 4 << 0 << QStringList{"abc", "def", "g", "hi"};
        QTest::newRow("the space at a break is dropped") << "ab  cd" << 3 << 4 << 0 << QStringList{"ab ", "cd"};
    }
    void wrapped()
    {
        QFETCH(QString, tekst);
        QFETCH(int, bredde);
        QFETCH(int, rows);
        QFETCH(int, afstand);
        QFETCH(QStringList, lines);
        TCompoTekst t;
        t.SetOpdelTekst(true);
        t.SetLinieAfstand(afstand);
        t.SetAlignLodret(tlNede); // wrapped text ignores the alignment
        const TFont f = fast();
        // With cw = 9, ch = 18, bredde 6, rows 3 and afstand 0, R is (5, 5, 63, 60). Lines step
        // down by ch + afstand from the top-left corner.
        const TRect R = Rect(5, 5, 5 + bredde * cw + cw / 2, 5 + rows * (ch + afstand) + 1);
        TCanvas c = blank(300, 200), r = blank(300, 200);
        t.SkrivTekst(c, R, f, tekst, 0);
        for (int i = 0; i < lines.size(); ++i)
            ref(r, 5, 5 + i * (ch + afstand), lines[i], f);
        QCOMPARE(c.image(), r.image());
    }

    // A character wider than the line with a line step that makes no
    // progress: the layout ends, having drawn what fitted before it.
    void wrapWithoutProgressEnds_data()
    {
        QTest::addColumn<int>("afstand");
        // ch is already set here because Qt Test runs initTestCase before any data function. The
        // steps are reckoned from the height of the fast() font, while the test draws at height
        // 40.
        QTest::newRow("step 0") << -ch;
        QTest::newRow("step backwards") << -ch - 5;
        QTest::newRow("step forwards") << 0;
    }
    void wrapWithoutProgressEnds()
    {
        QFETCH(int, afstand);
        TCompoTekst t;
        t.SetOpdelTekst(true);
        t.SetLinieAfstand(afstand);
        TFont stor = fast();
        stor.Height = -40;
        TCanvas c = blank(300, 200), r = blank(300, 200);
        // "W" in the text's font is wider than the two characters of room.
        c.Font = stor;
        const int wW = c.TextWidth(QStringLiteral("W"));
        // Even one "W" is wider than the rectangle, so the expected picture is completely blank.
        // Passing means the call also returned.
        t.SkrivTekst(c, Rect(0, 0, wW - 1, 200), stor, QStringLiteral("WWW"), 0);
        QCOMPARE(c.image(), r.image());
    }

    void depthPassForWrappedAndVerticalText_data()
    {
        QTest::addColumn<bool>("lodret");
        QTest::newRow("wrapped") << false;
        QTest::newRow("vertical") << true;
    }
    // The depth pass must also appear when the text is wrapped or vertical: both the red depth
    // colour and the black text must be found.
    void depthPassForWrappedAndVerticalText()
    {
        QFETCH(bool, lodret);
        TCompoTekst t;
        t.SetTypeTekst(true);
        t.SetNormal(ttInd);
        t.SetDybdeLodret(1);
        t.SetDybdeVandret(1);
        t.SetFontDybde(font(m_fri, clRed, -20));
        t.SetOpdelTekst(!lodret);
        t.SetLodretTekst(lodret);
        TCanvas c = blank(60, 200, clWhite);
        // A 50-pixel width keeps "HH HH HH" from fitting on one line.
        t.SkrivTekst(c, Rect(0, 0, 50, 200), font(m_fri, clBlack, -20), QStringLiteral("HH HH HH"), 0);
        QVERIFY(harFarve(c.image(), clRed));
        QVERIFY(harFarve(c.image(), clBlack));
    }

    // Margins, shifts and line distances at the ends of their range lay
    // out nothing or something, and never fail.
    void extremeSettings_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("largest") << INT_MAX;
        QTest::newRow("smallest") << INT_MIN;
    }
    // The largest and smallest int for margins, shifts and line distance, with depth 255 and a
    // raised active effect. Each of the three layouts (single line, wrapped, vertical) is drawn in
    // states 0 and 1. The only requirements are that each call returns and leaves the brush style
    // solid.
    void extremeSettings()
    {
        QFETCH(int, value);
        TCompoTekst t;
        t.SetMargenHojre(value);
        t.SetMargenNede(value);
        t.SetAktivVandret(value);
        t.SetAktivLodret(value);
        t.SetLinieAfstand(value);
        t.SetDybdeLodret(255);
        t.SetTypeTekst(true);
        t.SetAktiv(ttUd);
        for (int layout = 0; layout < 3; ++layout) {
            t.SetOpdelTekst(layout == 1);
            t.SetLodretTekst(layout == 2);
            for (quint8 state : {0, 1}) {
                TCanvas c = blank(60, 60);
                t.SkrivTekst(c, Rect(0, 0, 60, 60), fast(), QStringLiteral("ab cd ef"), state);
                QCOMPARE(c.Brush.Style, bsSolid);
            }
        }
    }

    void verticalColumn()
    {
        // Rows 'a' and 'b', half a row of space, row 'c'; the block centred
        // on 3 h + h div 2, the column centred on the width of "A".
        TCompoTekst t;
        t.SetLodretTekst(true);
        t.SetHojreStillet(true); // ignored by vertical text
        const TFont f = fast();
        TCanvas c = blank(100, 200), r = blank(100, 200);
        t.SkrivTekst(c, Rect(10, 10, 90, 190), f, QStringLiteral("ab c"), 0);
        const int x = 10 + (80 - cw) / 2;
        // With ch = 18 the block is 54 + 9 = 63 high, so y = 10 + (180 - 63) / 2 = 68.
        const int y = 10 + (180 - (3 * ch + ch / 2)) / 2;
        ref(r, x, y, QStringLiteral("a"), f);
        ref(r, x, y + ch, QStringLiteral("b"), f);
        ref(r, x, y + 2 * ch + ch / 2, QStringLiteral("c"), f);
        QCOMPARE(c.image(), r.image());
    }

    void verticalAmpersand_data()
    {
        // Without Genkey, '&' takes a row of its own. With Genkey it takes no row and underlines
        // the next row's character.
        QTest::addColumn<bool>("genkey");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("a row of its own") << false << QStringList{"a", "&", "b"};
        QTest::newRow("underlines the next") << true << QStringList{"a", "_b"};
    }
    void verticalAmpersand()
    {
        QFETCH(bool, genkey);
        QFETCH(QStringList, rows);
        TCompoTekst t;
        t.SetLodretTekst(true);
        t.SetGenkey(genkey);
        t.setAlignVandret(tvVenstre);
        t.SetAlignLodret(tlOppe);
        const TFont f = fast();
        TCanvas c = blank(60, 200), r = blank(60, 200);
        t.SkrivTekst(c, Rect(5, 5, 55, 200), f, QStringLiteral("a&b"), 0);
        int y = 5;
        r.Font = f;
        // With Genkey on, the column starts half the height of "&" lower, just as a horizontal
        // line starts half an '&' width to the right.
        if (genkey)
            y += r.TextHeight(QStringLiteral("&")) / 2;
        for (const QString &row : rows) {
            TFont g = f;
            if (row.startsWith(u'_'))
                g.Style = fsUnderline;
            ref(r, 5, y, row.right(1), g);
            y += ch;
        }
        QCOMPARE(c.image(), r.image());
    }

    void verticalColumnCutAtTheBottom()
    {
        // Room for two and a half rows: a row is drawn only while it still
        // fits above the bottom, so "abcd" shows a and b.
        TCompoTekst t;
        t.SetLodretTekst(true);
        t.setAlignVandret(tvVenstre);
        t.SetAlignLodret(tlOppe);
        const TFont f = fast();
        TCanvas c = blank(60, 200), r = blank(60, 200);
        // With ch = 18 the rectangle is 45 high. "c" would span 36 to 54, past the bottom, so it
        // and "d" are left out.
        t.SkrivTekst(c, Rect(0, 0, 50, 2 * ch + ch / 2), f, QStringLiteral("abcd"), 0);
        ref(r, 0, 0, QStringLiteral("a"), f);
        ref(r, 0, ch, QStringLiteral("b"), f);
        QCOMPARE(c.image(), r.image());
    }
};

// The moc output is included below because TestCompoTekst, a Q_OBJECT class, is declared in this
// source file.
KRONU_TEST_MAIN(TestCompoTekst)
#include "tst_CompoTekst.moc"
