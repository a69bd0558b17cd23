/*
 * Drives the clock's design page end to end. CreateForms makes the windows, and showing the main
 * window loads a start-up design. The tests then type into the colour edits, click selector and
 * up-down buttons, choose predefined designs, and save and load design files. Results are read
 * back from the clock (mainform->Ur), the page's edits and fields, and the window's size and
 * flags, gathered in Tilstand so a whole design can be compared before and after. Dialogs are
 * answered by zero-delay timer callbacks that are queued before the click that opens them. Each
 * test starts from an empty data folder under a fixed login name and a fake clock, and the forms
 * are destroyed after it.
 */
#include "testsupport.h"

#include "egenskabsformUnit.h"
#include "gemhentformUnit.h"
#include "kronu.h"
#include "main.h"
#include "Spm.h"
#include "urdesign.h"
#include "urside.h"

#include "platform/clock.h"
#include "platform/colorselector.h"
#include "platform/datafolder.h"
#include "platform/textfiles.h"
#include "platform/windowgeometry.h"

#include <QAbstractButton>
#include <QDir>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

namespace {

// The clock's eight colours and seven dimensions.
QList<TColor> urFarver()
{
    // Gives the eight colours in the order of the page's colour edits and of a design's farver, so
    // the lists can be compared item by item.
    const TUr *u = mainform->Ur;
    return {u->ColorBaggrund(), u->ColorYdre(), u->ColorIndre(),  u->ColorSkive(),
            u->ColorTegn(),     u->ColorViserT(), u->ColorViserM(), u->ColorViserS()};
}
QList<int> urDimensioner()
{
    // Gives the dimensions in the order of a design's dimensioner and of dUpDown1 to dUpDown7.
    const TUr *u = mainform->Ur;
    return {u->Mellemrum(), u->UrAfstand(), u->TegnBredde(), u->TegnTykkelse(),
            u->ViserTime(), u->ViserMin(),  u->ViserSek()};
}
QStringList farveTekster()
{
    // Gives the texts as the edits show them, not the colours they read as.
    QStringList l;
    for (const QLineEdit *e : {egenskabsform->farveEdit1, egenskabsform->farveEdit2, egenskabsform->farveEdit3,
                               egenskabsform->farveEdit4, egenskabsform->farveEdit5, egenskabsform->farveEdit6,
                               egenskabsform->farveEdit7, egenskabsform->farveEdit8})
        l << e->text();
    return l;
}
QList<int> dimensionsFelter()
{
    // Gives the up-down positions as the page holds them. They reach the clock only when
    // dimensionKnap is clicked, as dimensionsWaitForGennemfoer shows.
    QList<int> l;
    for (const TUpDown *u : {egenskabsform->dUpDown1, egenskabsform->dUpDown2, egenskabsform->dUpDown3,
                             egenskabsform->dUpDown4, egenskabsform->dUpDown5, egenskabsform->dUpDown6,
                             egenskabsform->dUpDown7})
        l << u->Position();
    return l;
}

// What the clock and the main window show of a design, to compare.
struct Tilstand
{
    QList<TColor> farver;
    QList<int> dimensioner;
    QStringList tekster;
    QSize stoerrelse;
    bool rundt;
    bool analog;
    bool gennemsigtig;
    // The window's oldHeight, which predefinedDesigns expects to equal the height of the design
    // shown.
    int oldHeight;
    // The defaulted equality compares every field, so a single differing colour, text, size or
    // flag fails the comparison.
    bool operator==(const Tilstand &) const = default;
};
Tilstand tilstand()
{
    // The dimensions come from the page's fields, not from the clock. The analog flag is true when
    // the clock widget is not hidden.
    return {urFarver(),       dimensionsFelter(),         farveTekster(),           mainform->size(),
            mainform->rundtUr, !mainform->Ur->isHidden(), mainform->Gennemsigtig(), mainform->oldHeight};
}

QList<TColor> farverAf(const UrFarver &tekster)
{
    // Reads each text of a design with Farvetekst::farve, giving the colours the clock should show
    // for that design.
    QList<TColor> l;
    for (const QString &t : tekster)
        l << Farvetekst::farve(t);
    return l;
}

// Answers the design chooser when it shows: a name typed, then a button.
enum class Knap { OK, Annuller };
// Queues the answer so that it runs once the chooser is showing, inside the click that opens it.
// Which OK button is clicked depends on gemhentform->aktion: 0 means the save buttons, anything
// else the load buttons.
void svarVaelger(const QString &navn, Knap knap = Knap::OK)
{
    QTimer::singleShot(0, [navn, knap] {
        // Fails if the chooser is not showing when the queued call runs. QVERIFY then leaves only
        // the lambda, and no button is clicked.
        QVERIFY(gemhentform->isVisible());
        gemhentform->navnEdit()->setText(navn);
        if (knap == Knap::Annuller)
            gemhentform->annullerKnap()->click();
        else if (gemhentform->aktion == 0)
            gemhentform->gemKnapper()->click();
        else
            gemhentform->hentKnapper()->click();
    });
}
// Answers the question dialog after the chooser has closed.
void svarSpm(bool ja, bool *spurgt)
{
    // The inner timer is queued only when the outer one fires, so its click comes one event-loop
    // turn after svarVaelger's answer. spurgt is set true only if the question dialog is visible
    // at that moment; the chosen button is clicked either way.
    QTimer::singleShot(0, [ja, spurgt] {
        QTimer::singleShot(0, [ja, spurgt] {
            *spurgt = spmForm->isVisible();
            (ja ? spmForm->okButton : spmForm->cancelButton)->click();
        });
    });
}

} // namespace

class TestUrSide : public QObject
{
    Q_OBJECT

    QString data() const { return testHome() + "/Kronumappe"; }
    // Per-user settings folder, named by the login name that init sets.
    QString opt() const { return data() + "/anna/Egenskaber"; }
    // Folder for design files. The trailing slash lets callers add a bare file name.
    QString gemHent() const { return opt() + "/GemHent/"; }

    // Writes the lines in the Ansi encoding. QVERIFY inside a void helper only returns from the
    // helper, so a failed write is recorded but the calling test goes on.
    static void skriv(const QString &fil, const QStringList &linier)
    {
        QVERIFY(writeFile(fil, TextFile::encode(TextFile::joinLines(linier), TextFile::Encoding::Ansi)));
    }
    // A file that cannot be read gives the single line "(ingen fil)", so a comparison fails with a
    // readable value and not with an empty list.
    static QStringList laes(const QString &fil) { return TextFile::read(fil).value_or(QStringList{"(ingen fil)"}); }

    // The windows made and the main window shown: its first showing puts
    // the start-up design in place.
    static void start()
    {
        CreateForms();
        mainform->show();
        // Nothing is read until the window is exposed, so the first showing has happened by then.
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts with no data folder, so no settings, start-up or design file is left
        // over from an earlier test.
        QDir(data()).removeRecursively();
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        // A fixed noon, which the daily alarm in startUpOrder counts on to lie later in the day.
        Clock::setFake(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
    }
    void cleanup()
    {
        Clock::useSystem();
        DataFolder::setLoginNameOverride(std::nullopt);
        // The forms are destroyed only if the test made them; tests that never call CreateForms
        // leave mainform unset.
        if (mainform)
            DestroyForms();
    }

    void pageAsMade()
    {
        // The window is not shown here, so no design has been loaded yet. Every colour edit shows
        // its as-made black, and the up-downs keep their default positions and limits.
        CreateForms();
        QCOMPARE(farveTekster(), QStringList(8, "#000000"));
        QCOMPARE(dimensionsFelter(), QList<int>({10, 1, 12, 1, 5, 4, 3}));
        QCOMPARE(egenskabsform->dUpDown4->Min(), 0);
        QCOMPARE(egenskabsform->dUpDown5->Min(), 1);
        QCOMPARE(egenskabsform->dUpDown7->Max(), 100);
        QCOMPARE(egenskabsform->farveLabel1->text(), QString("Baggrundsfarve"));
        QCOMPARE(egenskabsform->dLabel7->text(), QString("Sekundviser bredde"));
        QCOMPARE(egenskabsform->gemKnap->statusTip(), QString("Gem aktuelle som opstartsdesign"));
        QCOMPARE(egenskabsform->standardFarverKnap->text(), QString("Standard farver"));
        QCOMPARE(egenskabsform->rundtUrCheck->text(), QString("Rundt ur"));
        QCOMPARE(egenskabsform->urLukKnap->text(), QString("Luk uret"));
        QCOMPARE(egenskabsform->ListBox->count(), 8);
        QCOMPARE(egenskabsform->ListBox->item(7)->text(), QString("Æblet"));
        QCOMPARE(egenskabsform->ListBox->height(), 159);
        // No colour list is showing right after the page is made.
        QVERIFY(!egenskabsform->urSide->colorVises);
    }

    void selectorTools()
    {
        CreateForms();
        // Selectors 1 to 4 have 22 tools: first the last chosen colour, then 21 named colours
        // ending with Gennemsigtig. Selectors 5 to 8 have 17 tools, the first and the 16 named
        // colours up to Magenta.
        const QList<TSelectorItem> &alle = egenskabsform->farveBoks1->Tools();
        QCOMPARE(alle.size(), 22);
        QCOMPARE(alle.at(0).Caption, QString("Valgt farve"));
        QCOMPARE(alle.at(0).Hint, QString("Sidst valgte farve"));
        QStringList hints;
        for (const TSelectorItem &t : alle.mid(1))
            hints << t.Hint + ' ' + Farvetekst::GetColor(t.BackGroundColor);
        QCOMPARE(hints, QStringList({"Sort #000000",      "Grå #808080",       "Kastanje #800000",   "Oliven #808000",
                                     "Grøn #008000",      "Turkis #008080",    "Mørk blå #000080",   "Mørk lilla #800080",
                                     "Hvid #FFFFFF",      "Sølv grå #C0C0C0",  "Rød #FF0000",        "Gul #FFFF00",
                                     "Lime #00FF00",      "Cyan #00FFFF",      "Blå #0000FF",        "Magenta #FF00FF",
                                     "Pengegrøn #C0DCC0", "Himmelblå #A6CAF0", "Flødefarvet #FFFBF0", "Mellemgrå #A0A0A4",
                                     "Gennemsigtig #0F0000"}));
        for (TColorSelector *b : {egenskabsform->farveBoks2, egenskabsform->farveBoks3, egenskabsform->farveBoks4})
            QCOMPARE(b->Tools().size(), 22);
        for (TColorSelector *b : {egenskabsform->farveBoks5, egenskabsform->farveBoks6, egenskabsform->farveBoks7,
                                  egenskabsform->farveBoks8}) {
            QCOMPARE(b->Tools().size(), 17);
            QCOMPARE(b->Tools().last().Hint, QString("Magenta"));
        }
    }

    // Typed key by key: the background turns red at the last key only.
    void typingTheBackground()
    {
        start();
        QLineEdit *edit = egenskabsform->farveEdit1;
        const TColor foer = mainform->Ur->ColorBaggrund();
        // Clearing leaves "#" with the cursor after it, so typed digits follow the sign.
        edit->clear();
        QCOMPARE(edit->text(), QString("#"));
        QCOMPARE(edit->cursorPosition(), 1);
        QTest::keyClicks(edit, "ff00");
        // Typed hex letters come out upper case. Five characters are not yet a colour, so the
        // clock keeps its colour.
        QCOMPARE(edit->text(), QString("#FF00"));
        QCOMPARE(mainform->Ur->ColorBaggrund(), foer);
        // The x is dropped, leaving "#FF000": six characters, still not a colour.
        QTest::keyClicks(edit, "x0");
        QCOMPARE(mainform->Ur->ColorBaggrund(), foer);
        QTest::keyClicks(edit, "0");
        QCOMPARE(edit->text(), QString("#FF0000"));
        QCOMPARE(mainform->Ur->ColorBaggrund(), clRed);
        QCOMPARE(egenskabsform->farveBoks1->SelectedColor(), clRed);
        QCOMPARE(egenskabsform->farveBoks1->Tools().at(0).BackGroundColor, clRed);
        // After each rewriting of the text the cursor stays at the end, after the seventh
        // character.
        QCOMPARE(edit->cursorPosition(), 7);

        // Pasted without "#" and with blanks.
        edit->setText("ff 85 0a");
        // Text set by code is cleaned as typed text is: "#" added, blanks dropped, letters made
        // upper case.
        QCOMPARE(edit->text(), QString("#FF850A"));
        QCOMPARE(mainform->Ur->ColorBaggrund(), RGB(255, 133, 10));
        // No colour: clock and selector stay.
        for (const char *tekst : {"#FF850A0", "#FF85"}) {
            // Eight or five characters do not read as a colour, so the clock and the selector keep
            // the last colour.
            edit->setText(tekst);
            QCOMPARE(mainform->Ur->ColorBaggrund(), RGB(255, 133, 10));
            QCOMPARE(egenskabsform->farveBoks1->SelectedColor(), RGB(255, 133, 10));
        }
    }

    void choosingGennemsigtig()
    {
        start();
        egenskabsform->farveEdit1->setText("#FF0000");
        TColorSelector *boks = egenskabsform->farveBoks1;
        // Opens the selector's tool list. Tool 21 is Gennemsigtig, the last in the list that
        // selectorTools checks.
        boks->ArrowButton()->click();
        boks->ToolButton(21)->click();
        // Choosing it writes "#0F0000" into the edit and gives the clock clBtnFace.
        QCOMPARE(egenskabsform->farveEdit1->text(), QString("#0F0000"));
        QCOMPARE(mainform->Ur->ColorBaggrund(), clBtnFace);

        // The face repeats the tool.
        egenskabsform->farveEdit1->setText("#00FF00");
        // The face button applies the last tool again, so the green just typed is replaced by
        // clBtnFace.
        boks->FaceButton()->click();
        QCOMPARE(mainform->Ur->ColorBaggrund(), clBtnFace);
    }

    // A face clicked before any tool was chosen changes nothing.
    void faceWithoutATool()
    {
        start();
        // The whole state is taken before and after, so any change to the clock, the page or the
        // window is caught.
        const Tilstand foer = tilstand();
        egenskabsform->farveBoks2->FaceButton()->click();
        QCOMPARE(tilstand(), foer);
    }

    void dimensionsWaitForGennemfoer()
    {
        start();
        // Normal ur, loaded at start, has a second hand of 2.
        QCOMPARE(mainform->Ur->ViserSek(), 2);
        // Only the clock's background is changed, so the later check shows what touching an
        // up-down puts back.
        mainform->Ur->SetColorBaggrund(clRed);
        // UpButton is cast to QToolButton to reach click. The edit shows 3, but the clock keeps 2.
        static_cast<QToolButton *>(egenskabsform->dUpDown7->UpButton())->click();
        QCOMPARE(egenskabsform->dEdit7->text(), QString("3"));
        QCOMPARE(mainform->Ur->ViserSek(), 2);
        // The background of row 1 again.
        QCOMPARE(mainform->Ur->ColorBaggrund(), clBtnFace);
        // dimensionKnap passes the fields on to the clock.
        egenskabsform->dimensionKnap->click();
        QCOMPARE(mainform->Ur->ViserSek(), 3);
    }

    // The analog clock is never smaller than its least, wherever its size
    // comes from: the settings file at start, a design file, the design
    // page's dimensions, a resize. At its least the clock still draws a
    // dial inside its ticks; the close writes no smaller a window.
    void theClockKeepsItsLeastSize_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("rund");
        // Four sources, each round and oval, give eight rows.
        for (const char *source : {"settings file", "design file", "dimensions of 100", "resize"})
            for (const bool rund : {true, false})
                QTest::addRow("%s, %s", source, rund ? "round" : "oval") << source << rund;
    }
    void theClockKeepsItsLeastSize()
    {
        QFETCH(QString, source);
        QFETCH(bool, rund);
        const PraedefineretDesign &normal = praedefineredeDesigns()[0];
        // Normal ur's colours and dimensions with a 1 by 1 window at 0,0, see-through and analog,
        // and an oldHeight of 1, so every source asks for less than the least size.
        const QStringList linier =
            UrDesign{normal.dimensioner, normal.farver, 0, 0, 1, 1, true, rund, true, 1}.linier();
        // Only this source is written before start, so the first showing reads it.
        if (source == "settings file")
            skriv(opt() + "/egenskaber.txt", linier);
        start();
        if (source == "design file") {
            skriv(gemHent() + "lille.txt", linier);
            QVERIFY(egenskabsform->hentUrDesign(gemHent() + "lille.txt"));
        } else if (source == "dimensions of 100") {
            // The first three dimensions are set to 100 and applied. The window must then still
            // meet what mindsteUr asks for.
            for (TUpDown *upDown : {egenskabsform->dUpDown1, egenskabsform->dUpDown2, egenskabsform->dUpDown3})
                upDown->SetPosition(100);
            egenskabsform->dimensionKnap->click();
        } else if (source == "resize") {
            mainform->resize(1, 1);
        }
        // mindsteUr is read only after the change, because it depends on the dimensions.
        const QSize least = mainform->mindsteUr();
        // The least width is at least twice mindsteSkive, which matches the later check that
        // Radius2 reaches mindsteSkive.
        QVERIFY(least.width() >= 2 * Tmainform::mindsteSkive);
        QVERIFY2(mainform->width() >= least.width() && mainform->height() >= least.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(mainform->width()).arg(mainform->height())));
        // A round clock must be square, except after a resize by code, where only the least size
        // is checked.
        if (rund && source != "resize")
            QCOMPARE(mainform->width(), mainform->height());
        // The clock is painted first, so Radius2 is read for the size now shown.
        mainform->Ur->PaintIfDue();
        QVERIFY(mainform->Ur->Radius2() >= Tmainform::mindsteSkive);
        QVERIFY(mainform->close());
        const QStringList gemt = laes(opt() + "/egenskaber.txt");
        QVERIFY(gemt.value(17).toInt() >= least.width() && gemt.value(18).toInt() >= least.height());
    }

    void handsNeverBelowOne()
    {
        start();
        // The hour hand's edit refuses 0: the up-down stays at its minimum of 1, and its down
        // button goes no lower.
        egenskabsform->dEdit5->setText("0");
        QCOMPARE(egenskabsform->dUpDown5->Position(), 1);
        egenskabsform->dUpDown5->SetPosition(1);
        egenskabsform->dUpDown5->DownButton()->click();
        QCOMPARE(egenskabsform->dEdit5->text(), QString("1"));
        egenskabsform->dimensionKnap->click();
        QCOMPARE(mainform->Ur->ViserTime(), 1);
        // Spacing has a minimum of 0 and takes it.
        egenskabsform->dEdit1->setText("0");
        egenskabsform->dimensionKnap->click();
        QCOMPARE(mainform->Ur->Mellemrum(), 0);
    }

    void standardColoursAndDimensions()
    {
        start();
        // The standard colours reach the edits and the clock together, the eighth selector picks
        // up clMedGray, and no colour list is left showing.
        egenskabsform->standardFarverKnap->click();
        QCOMPARE(farveTekster(), QStringList({"#0F0000", "#C0C0C0", "#FFFFFF", "#FFFFFF", "#000000", "#808080",
                                              "#808080", "#A0A0A4"}));
        QCOMPARE(urFarver(), QList<TColor>(StandardDesign::farver.begin(), StandardDesign::farver.end()));
        QCOMPARE(egenskabsform->farveBoks8->SelectedColor(), clMedGray);
        QVERIFY(!egenskabsform->urSide->colorVises);
        egenskabsform->standardDimKnap->click();
        // The standard dimensions reach the fields.
        QCOMPARE(dimensionsFelter(), QList<int>({10, 1, 16, 2, 6, 4, 3}));
    }

    void predefinedDesigns_data()
    {
        // The expected client size and roundness of each design: all are square and round except
        // Øjet, which is wider, and Bananen, which is taller.
        QTest::addColumn<int>("n");
        QTest::addColumn<QSize>("stoerrelse");
        QTest::addColumn<bool>("rundt");
        const QSize kvadrat(200, 200);
        QTest::newRow("Normal ur") << 0 << kvadrat << true;
        QTest::newRow("Gennemsigtigt ur") << 1 << kvadrat << true;
        QTest::newRow("Øjet") << 2 << QSize(300, 200) << false;
        QTest::newRow("Bananen") << 3 << QSize(200, 600) << false;
        QTest::newRow("Blomsten") << 4 << kvadrat << true;
        QTest::newRow("Luppen") << 5 << kvadrat << true;
        QTest::newRow("Solen") << 6 << kvadrat << true;
        QTest::newRow("Æblet") << 7 << kvadrat << true;
    }
    void predefinedDesigns()
    {
        QFETCH(int, n);
        QFETCH(QSize, stoerrelse);
        QFETCH(bool, rundt);
        start();
        // No design uses this size, so every row shows preDef setting the window's size.
        mainform->resize(333, 444);
        egenskabsform->preDef(n);
        const PraedefineretDesign &d = praedefineredeDesigns()[n];
        QCOMPARE(urFarver(), farverAf(d.farver));
        QCOMPARE(urDimensioner(), QList<int>(d.dimensioner.begin(), d.dimensioner.end()));
        QCOMPARE(farveTekster(), QStringList(d.farver.begin(), d.farver.end()));
        QCOMPARE(mainform->size(), stoerrelse);
        QCOMPARE(mainform->oldHeight, stoerrelse.height());
        QCOMPARE(mainform->rundtUr, rundt);
        QCOMPARE(mainform->aRundtUr->isChecked(), rundt);
        QCOMPARE(egenskabsform->rundtUrCheck->isChecked(), rundt);
        // Every predefined design is see-through and shows the analog clock.
        QVERIFY(mainform->Gennemsigtig());
        QVERIFY(mainform->Ur->isVisible());

        const Tilstand en = tilstand();
        // Choosing the same design a second time gives the same state, so preDef does not depend
        // on what was shown before.
        egenskabsform->preDef(n);
        QCOMPARE(tilstand(), en);
    }

    void oejetFromTheDigitalBar()
    {
        start();
        // From the digital bar, choosing Øjet must bring back the running analog clock, hide
        // StopUr and give Øjet's oval size.
        mainform->setUrtype(true);
        egenskabsform->preDef(2);
        QVERIFY(mainform->Ur->isVisible());
        QVERIFY(mainform->Ur->Running());
        QVERIFY(mainform->StopUr->isHidden());
        QCOMPARE(mainform->size(), QSize(300, 200));
        QVERIFY(!mainform->rundtUr);
    }

    void normalUrAfterBananen()
    {
        start();
        // Bananen's height of 600 is not kept: Normal ur goes back to a square of 200.
        egenskabsform->preDef(3);
        QCOMPARE(mainform->size(), QSize(200, 600));
        egenskabsform->preDef(0);
        QCOMPARE(mainform->size(), QSize(200, 200));
        QVERIFY(mainform->rundtUr);
    }

    void menuItemSelectsItsRow()
    {
        start();
        // The menu's fourth item picks row 3 and applies Bananen.
        mainform->mUr4->trigger();
        QCOMPARE(egenskabsform->ListBox->currentRow(), 3);
        QCOMPARE(mainform->size(), QSize(200, 600));
    }

    void designList()
    {
        start();
        TListBox *liste = egenskabsform->ListBox;
        // Chosen by code: nothing applied.
        liste->setCurrentRow(-1);
        // A double click with no row chosen applies nothing.
        Q_EMIT liste->DblClick();
        QCOMPARE(mainform->size(), QSize(200, 200));
        // Setting the row by code does not apply it; only Return or a double click does.
        liste->setCurrentRow(2);
        QCOMPARE(mainform->size(), QSize(200, 200));
        QTest::keyClick(liste, Qt::Key_Return);
        QCOMPARE(mainform->size(), QSize(300, 200));
        liste->setCurrentRow(3);
        Q_EMIT liste->DblClick();
        QCOMPARE(mainform->size(), QSize(200, 600));
    }

    // Saved and read back, each after another design was put in place.
    void designFiles_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("digital");
        QTest::addColumn<bool>("ramme");
        QTest::addColumn<QStringList>("linier");
        QTest::newRow("round, see-through")
            << 4 << false << false
            << QStringList{"10", "24", "16", "2", "5", "3", "2", "#0F0000", "#00FF00", "#FF850A", "#FFFC1B",
                           "#800000", "#DD0000", "#EE0000", "#FF0000", "0", "0", "200", "200", "1", "1", "1", "200"};
        QTest::newRow("round, framed")
            << 5 << false << true
            << QStringList{"10",      "20",      "16",      "2",       "5",       "3",       "2",       "#0F0000",
                           "#FFEE12", "#0F0000", "#0F0000", "#FFFFEE", "#FFFFDD", "#FFFFCC", "#FFFFAA", "0",
                           "0",       "200",     "200",     "0",       "1",       "1",       "200"};
        QTest::newRow("oval") << 2 << false << false
                              << QStringList{"1",       "8",       "16",      "2",       "6",       "4",
                                             "3",       "#0F0000", "#FFFBF0", "#FFFBF0", "#4444FF", "#FFFFFF",
                                             "#00FFF0", "#00FFF0", "#44FF44", "0",       "0",       "300",
                                             "200",     "1",       "0",       "1",       "200"};
        // In the digital row the analog flag is 0, and the height line and oldHeight differ: 49
        // and 600.
        QTest::newRow("digital bar, framed")
            << 3 << true << true
            << QStringList{"1",       "8",       "16",      "3",       "7",       "5", "3", "#0F0000",
                           "#C0C0C0", "#FFFF00", "#FFFF00", "#000080", "#00DD00", "#00EE00", "#00FF00", "0",
                           "0",       "200",     "49",      "0",       "0",       "0", "600"};
    }
    void designFiles()
    {
        QFETCH(int, n);
        QFETCH(bool, digital);
        QFETCH(bool, ramme);
        QFETCH(QStringList, linier);
        start();
        mainform->move(50, 40);
        egenskabsform->preDef(n);
        if (digital)
            mainform->setUrtype(true);
        if (ramme)
            mainform->SetTransparent(false);
        // The state is taken after every change, to compare with after loading.
        const Tilstand gemt = tilstand();
        const QString fil = gemHent() + "design.txt";
        QVERIFY(egenskabsform->gemUrDesign(fil));
        // The window's lines hold the whole window, frame included.
        const QRect r = WindowGeometry::frame(mainform);
        linier[15] = QString::number(r.left());
        linier[16] = QString::number(r.top());
        linier[17] = QString::number(r.width());
        linier[18] = QString::number(r.height());
        QCOMPARE(laes(fil), linier);
        // The file ends with a line break.
        QVERIFY(readFile(fil).endsWith("\r\n"));

        // Another design is shown before loading (Solen in place of Blomsten, otherwise Blomsten),
        // so the load has something to change.
        egenskabsform->preDef(n == 4 ? 6 : 4);
        QVERIFY(egenskabsform->hentUrDesign(fil));
        QCOMPARE(tilstand(), gemt);
        // The frame's place and size must come back exactly.
        QCOMPARE(WindowGeometry::frame(mainform), r);
        // The frame's late news change nothing.
        QTest::qWait(200);
        QCOMPARE(WindowGeometry::frame(mainform), r);
        if (digital) {
            // A loaded digital design shows StopUr. Back to analog, the window takes its oldHeight
            // of 600.
            QVERIFY(mainform->StopUr->isVisible());
            mainform->setUrtype(false);
            QCOMPARE(mainform->height(), 600);
        }
    }

    // Rundt ur with the analog clock: a square client, whatever line 19
    // holds, as wide as line 18 says with its frame; kept after the frame
    // is known.
    void roundFileComesBackSquare_data()
    {
        QTest::addColumn<bool>("gennemsigtig");
        QTest::newRow("see-through") << true;
        QTest::newRow("framed") << false;
    }
    void roundFileComesBackSquare()
    {
        QFETCH(bool, gennemsigtig);
        start();
        // Twenty-three "1" lines make a valid design to start from. It is then given white
        // colours, width 250, height 350 and the see-through flag.
        QStringList linier = UrDesign::fraLinier(QStringList(23, "1"))->linier();
        for (int i = 0; i < 8; ++i)
            linier[7 + i] = "#FFFFFF";
        linier[17] = "250";
        linier[18] = "350";
        linier[19] = gennemsigtig ? "1" : "0";
        const QString fil = gemHent() + "rund.txt";
        skriv(fil, linier);
        QVERIFY(egenskabsform->hentUrDesign(fil));
        const int rand = gennemsigtig ? 0 : 4; // the headless platform's frame
        QCOMPARE(mainform->size(), QSize(250 - rand, 250 - rand));
        QCOMPARE(WindowGeometry::frame(mainform).size(), QSize(250, 250));
        QCOMPARE(mainform->Gennemsigtig(), gennemsigtig);
        QVERIFY(egenskabsform->rundtUrCheck->isChecked());
        // Late frame events are given time to arrive, and the square size must still hold.
        QTest::qWait(200);
        QCOMPARE(mainform->size(), QSize(250 - rand, 250 - rand));
    }

    // A place that no screen of today's desktop holds (a screen since
    // unplugged) comes onto the nearest screen, whole, from a file loaded
    // later or at start-up.
    void placeOffEveryScreenComesOntoOne_data()
    {
        QTest::addColumn<int>("sted");
        QTest::addColumn<bool>("gennemsigtig");
        QTest::addColumn<bool>("vedStart");
        // Places far outside every screen on either side, see-through or framed, loaded after
        // start-up or at it.
        QTest::newRow("far up and left, see-through") << -30000 << true << false;
        QTest::newRow("far down and right, see-through") << 30000 << true << false;
        QTest::newRow("far up and left, framed") << -30000 << false << false;
        QTest::newRow("far down and right, framed") << 30000 << false << false;
        QTest::newRow("at start-up, see-through") << 30000 << true << true;
        QTest::newRow("at start-up, framed") << -30000 << false << true;
    }
    void placeOffEveryScreenComesOntoOne()
    {
        QFETCH(int, sted);
        QFETCH(bool, gennemsigtig);
        QFETCH(bool, vedStart);
        CreateForms();
        const PraedefineretDesign &d = praedefineredeDesigns()[0];
        // Normal ur at sted,sted with a 200 by 200 window.
        const QStringList linier = UrDesign{d.dimensioner, d.farver, sted, sted, 200, 200, gennemsigtig, true, true,
                                            200}
                                       .linier();
        // At start-up the file is the settings file that the first showing reads; otherwise it is
        // a design file loaded afterwards.
        skriv(vedStart ? mainform->filnavnOpt : gemHent() + "vaek.txt", linier);
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        if (!vedStart)
            QVERIFY(egenskabsform->hentUrDesign(gemHent() + "vaek.txt"));
        const QList<QRect> skaerme = WindowGeometry::availableAreas();
        // The test expects a single screen.
        QCOMPARE(skaerme.size(), 1);
        const QRect skaerm = skaerme.first();
        QTest::qWait(200);
        const QRect ramme = WindowGeometry::frame(mainform);
        QVERIFY2(skaerm.contains(ramme), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                         .arg(ramme.left())
                                                         .arg(ramme.top())
                                                         .arg(ramme.width())
                                                         .arg(ramme.height())));
        // At the screen's edge nearest to the saved place.
        QCOMPARE(ramme.topLeft(), sted < 0 ? skaerm.topLeft() : skaerm.bottomRight() - QPoint(199, 199));
        QCOMPARE(ramme.size(), QSize(200, 200));
        QCOMPARE(mainform->Gennemsigtig(), gennemsigtig);
        // And the file written at the close holds that place.
        QVERIFY(egenskabsform->gemUrDesign(mainform->filnavnOpt));
        QCOMPARE(laes(mainform->filnavnOpt).mid(15, 4),
                 QStringList({QString::number(ramme.left()), QString::number(ramme.top()), "200", "200"}));
    }

    void damagedFilesChangeNothing_data()
    {
        QTest::addColumn<QStringList>("linier");
        // A valid design with Bananen's dimensions and colours at 220 by 220. Each row breaks one
        // line of it.
        const QStringList god = UrDesign{{1, 8, 16, 3, 7, 5, 3}, praedefineredeDesigns()[3].farver, 0, 0, 220, 220,
                                         true, true, true, 220}
                                    .linier();
        // Copies god with line `linie`, counted from 1, replaced.
        const auto med = [&](int linie, const QString &tekst) {
            QStringList l = god;
            l[linie - 1] = tekst;
            return l;
        };
        QTest::newRow("22 lines") << god.mid(0, 22);
        QTest::newRow("24 lines") << god + QStringList{"1"};
        QTest::newRow("23 and an empty line") << god + QStringList{""};
        QTest::newRow("a word in line 1") << med(1, "ti");
        QTest::newRow("a word in line 16") << med(16, "x");
        QTest::newRow("a word in line 23") << med(23, "høj");
    }
    void damagedFilesChangeNothing()
    {
        QFETCH(QStringList, linier);
        start();
        // The recorder collects the messages shown: a damaged file must fail without a message.
        MessageRecorder beskeder;
        const Tilstand foer = tilstand();
        const QString fil = gemHent() + "skadet.txt";
        skriv(fil, linier);
        QVERIFY(!egenskabsform->hentUrDesign(fil));
        // The failed load leaves the clock, the page and the window as they were.
        QCOMPARE(tilstand(), foer);
        QVERIFY(beskeder.messages.isEmpty());
    }

    // A saved colour equal to the edit's text still reaches the clock.
    void savedBlackBackgroundAtStart()
    {
        CreateForms();
        // All-black colours equal the "#000000" texts that the edits hold as made, so the colour
        // must be pushed to the clock even though no edit's text changes.
        QStringList linier = UrDesign::fraLinier(QStringList(23, "1"))->linier();
        for (int i = 0; i < 8; ++i)
            linier[7 + i] = "#000000";
        skriv(mainform->filnavnOpt, linier);
        mainform->show();
        // The clock and the first selector both show black.
        QCOMPARE(urFarver(), QList<TColor>(8, clBlack));
        QCOMPARE(egenskabsform->farveBoks1->SelectedColor(), clBlack);
    }

    void startUpOrder_data()
    {
        QTest::addColumn<bool>("look");
        // look says whether a start-up file is written and lookGod whether it has all 23 lines;
        // egenskaber says whether a settings file is written; design gives the predefined design
        // whose colours should show.
        QTest::addColumn<bool>("lookGod");
        QTest::addColumn<bool>("egenskaber");
        QTest::addColumn<int>("design"); // -1: the clock's own design
        QTest::newRow("look.txt before egenskaber.txt") << true << true << true << 4;
        QTest::newRow("egenskaber.txt") << false << false << true << 3;
        QTest::newRow("none: Normal ur") << false << false << false << 0;
        // A broken start-up file is not passed over for the settings file: the clock keeps its own
        // design.
        QTest::newRow("a broken look.txt: the clock's own design") << true << false << true << -1;
    }
    void startUpOrder()
    {
        QFETCH(bool, look);
        QFETCH(bool, lookGod);
        QFETCH(bool, egenskaber);
        QFETCH(int, design);
        CreateForms();
        const auto fil = [](int n) {
            // Each file is a predefined design at 0,0, 200 by 200, see-through, round and analog.
            const PraedefineretDesign &d = praedefineredeDesigns()[n];
            return UrDesign{d.dimensioner, d.farver, 0, 0, 200, 200, true, true, true, 200}.linier();
        };
        if (look)
            skriv(mainform->filnavnLook, lookGod ? fil(4) : fil(4).mid(0, 22));
        if (egenskaber)
            skriv(mainform->filnavnOpt, fil(3));
        // A daily alarm later today.
        const QString alarm = mainform->alarmDir + "0000-00-00-23-59.txt";
        skriv(alarm, {"0000", "00", "00", "23", "59", "0", "0", "1", "Aften", mainform->alarmTekster + "x", alarm});
        mainform->show();
        QCOMPARE(mainform->index, 0);
        if (design >= 0) {
            QCOMPARE(farveTekster(), QStringList(praedefineredeDesigns()[design].farver.begin(),
                                                 praedefineredeDesigns()[design].farver.end()));
            return;
        }
        // With no usable file the clock keeps StandardDesign: the standard texts, a framed window
        // of 380 by 427.
        QCOMPARE(urFarver(), QList<TColor>(StandardDesign::farver.begin(), StandardDesign::farver.end()));
        QCOMPARE(farveTekster(), QStringList({"#0F0000", "#C0C0C0", "#FFFFFF", "#FFFFFF", "#000000", "#808080",
                                              "#808080", "#A0A0A4"}));
        QCOMPARE(dimensionsFelter(), QList<int>(StandardDesign::dimensioner.begin(), StandardDesign::dimensioner.end()));
        QCOMPARE(mainform->size(), QSize(380, 427));
        QVERIFY(!mainform->Gennemsigtig());
        // The close writes the design that was shown.
        QVERIFY(egenskabsform->gemUrDesign(mainform->filnavnOpt));
        // Only the seven dimensions and eight colours are compared.
        QCOMPARE(laes(mainform->filnavnOpt).mid(0, 15),
                 QStringList({"10", "1", "16", "2", "6", "4", "3", "#0F0000", "#C0C0C0", "#FFFFFF", "#FFFFFF",
                              "#000000", "#808080", "#808080", "#A0A0A4"}));
    }

    void gemSom()
    {
        start();
        MessageRecorder beskeder;
        const QString fil = gemHent() + "Mit ur.txt";
        // The answer is queued before the click that shows the chooser.
        svarVaelger("Mit ur");
        egenskabsform->gemSomKnap->click();
        // The saved file holds the current design's lines.
        QCOMPARE(laes(fil), egenskabsform->urSide->aktueltDesign().linier());
        QVERIFY(beskeder.messages.isEmpty());

        // An existing name: "Nej" keeps it, "Ja" replaces it.
        skriv(fil, {"gammel"});
        bool spurgt = false;
        svarVaelger("Mit ur");
        svarSpm(false, &spurgt);
        egenskabsform->gemSomKnap->click();
        // The question about replacing the file was asked.
        QVERIFY(spurgt);
        QCOMPARE(laes(fil), QStringList{"gammel"});
        // The question names the design.
        QVERIFY(spmForm->Lines().join(' ').contains("Ur-designet Mit ur"));
        svarVaelger("Mit ur");
        svarSpm(true, &spurgt);
        egenskabsform->gemSomKnap->click();
        // After Ja the file holds a whole design of 23 lines.
        QCOMPARE(laes(fil).size(), 23);

        // "Annuller" writes nothing.
        svarVaelger("Andet", Knap::Annuller);
        egenskabsform->gemSomKnap->click();
        QVERIFY(!QFileInfo::exists(gemHent() + "Andet.txt"));
        QVERIFY(beskeder.messages.isEmpty());
    }

    void gemSomWithoutAName_data()
    {
        // Names that cannot make a file in the design folder: empty, dot names, paths leading up
        // to the start-up and settings files, a backslash, and NUL.
        QTest::addColumn<QString>("navn");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("the start-up design") << "../look";
        QTest::newRow("the settings file") << "../design";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b";
    }
    void gemSomWithoutAName()
    {
        QFETCH(QString, navn);
        start();
        MessageRecorder beskeder;
        svarVaelger(navn);
        egenskabsform->gemSomKnap->click();
        // Saving reports the missing name and writes neither file one folder up.
        QCOMPARE(beskeder.messages, QStringList{"Der mangler et filnavn."});
        QVERIFY(!QFileInfo::exists(mainform->filnavnLook));
        QVERIFY(!QFileInfo::exists(mainform->filnavnDesign));
        svarVaelger(navn);
        // Loading with the same name reports it too, making two messages.
        egenskabsform->hentKnap->click();
        QCOMPARE(beskeder.messages.size(), 2);
        QCOMPARE(beskeder.messages.last(), QString("Der mangler et filnavn."));
    }

    void gemSomFails()
    {
        start();
        MessageRecorder beskeder;
        // A folder has the file's name. The question is answered Ja, and the write then fails with
        // a message.
        QVERIFY(QDir().mkpath(gemHent() + "Mappe.txt"));
        bool spurgt = false;
        svarVaelger("Mappe");
        svarSpm(true, &spurgt);
        egenskabsform->gemSomKnap->click();
        QCOMPARE(beskeder.messages, QStringList{" Handlingen lykkedes ikke."});
    }

    void hent()
    {
        start();
        MessageRecorder beskeder;
        svarVaelger("Findes ikke");
        egenskabsform->hentKnap->click();
        // A missing name gives this one message.
        QCOMPARE(beskeder.messages, QStringList{"Filen blev ikke fundet."});

        egenskabsform->preDef(3);
        QVERIFY(egenskabsform->gemUrDesign(gemHent() + "Banan.txt"));
        egenskabsform->preDef(0);
        svarVaelger("Banan");
        egenskabsform->hentKnap->click();
        QCOMPARE(mainform->size(), QSize(200, 600));
        // Loading Banan adds no further message.
        QCOMPARE(beskeder.messages.size(), 1);
    }

    void startUpDesignButtons()
    {
        start();
        MessageRecorder beskeder;
        // gemKnap writes the start-up file, 23 lines, and reports it.
        egenskabsform->gemKnap->click();
        QCOMPARE(beskeder.messages.last(), QString(" Programmet starter op med aktuelle ur-design, \r"
                                                   " næste gang programmet starter op. "));
        QCOMPARE(laes(mainform->filnavnLook).size(), 23);
        // sletKnap deletes the file; a second delete finds nothing.
        egenskabsform->sletKnap->click();
        QCOMPARE(beskeder.messages.last(), QString("Filen blev slettet."));
        QVERIFY(!QFileInfo::exists(mainform->filnavnLook));
        egenskabsform->sletKnap->click();
        QCOMPARE(beskeder.messages.last(), QString("Filen blev ikke fundet."));

        // A folder where the file goes: neither written nor deleted.
        QVERIFY(QDir().mkpath(mainform->filnavnLook));
        egenskabsform->gemKnap->click();
        QCOMPARE(beskeder.messages.last(), QString(" Handlingen lykkedes ikke."));
        egenskabsform->sletKnap->click();
        QCOMPARE(beskeder.messages.last(), QString(" Handlingen lykkedes ikke."));
        QVERIFY(QFileInfo(mainform->filnavnLook).isDir());
        // Five messages: save, delete, not found, and the two failures.
        QCOMPARE(beskeder.messages.size(), 5);
    }

    void colourMethodsOfTheWindow()
    {
        // The window's own colour methods give Farvetekst's results. farveBox with -1 changes
        // nothing and returns clNone; with 11 it picks the Rød tool, writes its text and gives the
        // clock's inner part red.
        CreateForms();
        QCOMPARE(egenskabsform->GetColor(clBtnFace), QString("#0F0000"));
        QCOMPARE(egenskabsform->GetFarve("#ff850a"), RGB(255, 133, 10));
        QCOMPARE(egenskabsform->Get16Tal("FF850A"), QString("#FF850A"));
        QCOMPARE(egenskabsform->farveBox(egenskabsform->farveEdit3, egenskabsform->farveBoks3, -1), clNone);
        QCOMPARE(egenskabsform->farveEdit3->text(), QString("#000000"));
        QCOMPARE(egenskabsform->farveBox(egenskabsform->farveEdit3, egenskabsform->farveBoks3, 11), clRed);
        QCOMPARE(egenskabsform->farveEdit3->text(), QString("#FF0000"));
        QCOMPARE(mainform->Ur->ColorIndre(), clRed);
    }
};

KRONU_TEST_MAIN(TestUrSide)
#include "tst_urside.moc"
