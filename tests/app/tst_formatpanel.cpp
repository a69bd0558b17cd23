/*
 * Checks the format panels of the form reached through egenskabsform by driving its font and size
 * boxes, buttons, colour grid and actions against a rich text editor, then reading back character
 * formats, the saved alarm text and the design file. Each test starts from a fresh form and an
 * emptied data folder made in init, and cleanup takes the form down again. The helpers select the
 * editor's first word and read formats at given positions, so every test follows the same pattern:
 * choose text, act on the panel, compare formats and the panel's shown values.
 */
#include "testsupport.h"

#include "egenskabsformUnit.h"
#include "formatpanel.h"
#include "kronu.h"
#include "main.h"
#include "richeditactions.h"

#include "controls/Fontsizebox.h"
#include "platform/clock.h"
#include "platform/colorgrid.h"
#include "platform/datafolder.h"
#include "platform/fonts.h"
#include "platform/richtext.h"
#include "platform/textfiles.h"

#include <QAction>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Gives the box's item texts in their order, so a whole size list can be compared with one
// QStringList; an empty box gives an empty list.
QStringList sizes(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// A scalable font at hand that stands in for no other name: the one the
// desktop writes its sans-serif text with.
QString scalableFamily()
{
    // Resolves the generic sans-serif request through QFontInfo to the concrete family the font
    // system matched, so the name varies by machine and the tests compare against this call rather
    // than a fixed name.
    return QFontInfo(QFont(QStringLiteral("sans-serif"))).family();
}

const QStringList scalable{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};

// The editor's text, its first word chosen.
void chooseFirstWord(QTextEdit *editor, const QString &text = "Vand og brød")
{
    editor->setPlainText(text);
    QTextCursor c(editor->document());
    // The cursor starts at 0, so this selects "Vand" (positions 0 to 4); position 2 then lies
    // inside the selection and position 8 lies outside it.
    c.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
}

QTextCharFormat formatAt(const QTextDocument *document, int position)
{
    // QTextCursor needs a non-const document; the cursor here only reads.
    QTextCursor c(const_cast<QTextDocument *>(document));
    c.setPosition(position);
    // charFormat is the format of the character before the position, so position 2 reads the
    // second character and position 8 reads the space before "brød".
    return c.charFormat();
}

} // namespace

class TestFormatPanel : public QObject
{
    Q_OBJECT

    QString data() const { return testHome() + "/Kronumappe"; }
    // CreateForms in init rebuilds this form for each test, so nothing a test changes on it
    // carries into the next one.
    Tegenskabsform *f() const { return egenskabsform; }

private Q_SLOTS:
    void init()
    {
        // With the data folder gone, CreateForms sees a first start; fontListAndCreation relies on
        // this for its Courier New 10 defaults.
        QDir(data()).removeRecursively();
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        // A fixed login name and clock keep the data folder and any times the forms use the same
        // on every run.
        Clock::setFake(QDateTime(QDate(2026, 3, 3), QTime(7, 5)));
        CreateForms();
    }
    void cleanup()
    {
        // Undoes init in reverse order, taking the forms down before the fake clock and login name
        // are dropped.
        DestroyForms();
        Clock::useSystem();
        DataFolder::setLoginNameOverride(std::nullopt);
    }

    void fontListAndCreation()
    {
        // The stand-in names are offered, and the list is sorted.
        QVERIFY(f()->FontName->findText("Courier New") >= 0);
        QVERIFY(f()->FontName->findText("Arial") >= 0);
        QVERIFY(f()->kFontName->findText("Times New Roman") >= 0);
        QStringList names;
        for (int i = 0; i < f()->FontName->count(); ++i)
            names << f()->FontName->itemText(i);
        QStringList sorted = names;
        // The font list must be in case-insensitive order, so names differing only in case sort
        // together.
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(names, sorted);
        // A first start: Courier New 10 in both panels.
        QCOMPARE(f()->FontName->currentText(), QString("Courier New"));
        QCOMPARE(f()->kFontName->currentText(), QString("Courier New"));
        QCOMPARE(f()->SizBox->currentText(), QString("10"));
        QCOMPARE(sizes(f()->SizBox), scalable);
    }

    void sizeLists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("given");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("scalable, in the list") << scalableFamily() << 12 << 12 << scalable;
        // 13 is not among the scalable sizes, so the smallest one, 8, is what the panel gives.
        QTest::newRow("scalable, not in the list") << scalableFamily() << 13 << 8 << scalable;
        QTest::newRow("stand-in") << "Courier New" << 14 << 14 << scalable;
        QTest::newRow("stand-in, other case") << "arial" << 72 << 72 << scalable;
        // For a font the system lacks, and for an empty name, the size box is emptied and the
        // asked size comes back unchanged.
        QTest::newRow("not installed") << "Ingen Sådan Skrift" << 11 << 11 << QStringList{};
        QTest::newRow("no name") << "" << 10 << 10 << QStringList{};
    }
    void sizeLists()
    {
        QFETCH(QString, name);
        QFETCH(int, asked);
        QFETCH(int, given);
        QFETCH(QStringList, list);
        QCOMPARE(f()->alarmPanel->FontFelterSize(name, asked), given);
        QCOMPARE(sizes(f()->SizBox), list);
        // An emptied box has no current text to check.
        if (!list.isEmpty())
            QCOMPARE(f()->SizBox->currentText(), QString::number(given));
    }

    void showingTheSelectionNeverRecolours()
    {
        QTextEdit *memo = f()->alarmMemoNy;
        memo->setPlainText("rød blå");
        QTextCursor c(memo->document());
        c.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        QTextCharFormat red;
        red.setForeground(toQColor(clRed));
        red.setFontFamilies({"Arial"});
        red.setFontPointSize(12);
        c.mergeCharFormat(red);
        // The caret after "rø": red, Arial, 12.
        c.setPosition(2);
        memo->setTextCursor(c);
        // A key press in the editor makes the panel show the format at the caret; in these tests
        // grid cell 9 is red, 12 is blue, 15 is white and 0 is black.
        QTest::keyClick(memo, Qt::Key_Shift);
        QCOMPARE(f()->FontName->currentText(), QString("Arial"));
        QCOMPARE(f()->SizBox->currentText(), QString("12"));
        QCOMPARE(f()->ColorGrid->ForegroundIndex(), 9);
        QCOMPARE(f()->ColorGrid->BackgroundIndex(), 15);

        // A selection of mixed colours, one of them none of the 16: shown,
        // and the text keeps its colours.
        QTextCursor mixed(memo->document());
        mixed.setPosition(5);
        mixed.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        QTextCharFormat odd;
        // Positions 5 to the end ("blå") get a colour that is in none of the grid's cells.
        odd.setForeground(QColor(1, 2, 3));
        mixed.mergeCharFormat(odd);
        mixed.setPosition(2);
        mixed.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        memo->setTextCursor(mixed);
        // The shift-click extends the selection to cover both colours; the checks below show that
        // displaying the mixed selection applied no colour to the text.
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 5));
        QTest::keyClick(memo, Qt::Key_Shift);
        QCOMPARE(formatAt(memo->document(), 1).foreground().color(), toQColor(clRed));
        QCOMPARE(formatAt(memo->document(), 6).foreground().color(), QColor(1, 2, 3));
    }

    void colourGridColoursTheSelection()
    {
        QTextEdit *memo = f()->alarmMemoNy;
        chooseFirstWord(memo);
        TColorGrid *grid = f()->ColorGrid;
        f()->show();
        f()->egenskabsBog->setCurrentWidget(f()->side4);
        QVERIFY(QTest::qWaitForWindowExposed(f()));
        // A left click on cell 12 colours the chosen word blue.
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(12).center());
        QCOMPARE(formatAt(memo->document(), 2).foreground().color(), toQColor(clBlue));
        // A right click puts the text colour again, and white back.
        QTest::mouseClick(grid, Qt::RightButton, {}, grid->CellRect(4).center());
        QCOMPARE(grid->BackgroundIndex(), 15);
        QCOMPARE(grid->ForegroundIndex(), 12);
        QCOMPARE(formatAt(memo->document(), 2).foreground().color(), toQColor(clBlue));
        // The rest of the text is untouched.
        QVERIFY(formatAt(memo->document(), 8).foreground().style() == Qt::NoBrush);
    }

    void headingAndBodyText()
    {
        QTextEdit *memo = f()->alarmMemoNy;
        chooseFirstWord(memo);
        // The heading action sets 12 points and blue on the selection and moves the grid's
        // foreground to cell 12; the body text action below gives 10 points, black and cell 0.
        f()->aOverskrift->trigger();
        QCOMPARE(formatAt(memo->document(), 2).fontPointSize(), 12.0);
        QCOMPARE(formatAt(memo->document(), 2).foreground().color(), toQColor(clBlue));
        QCOMPARE(f()->ColorGrid->ForegroundIndex(), 12);
        f()->aTekst->trigger();
        QCOMPARE(formatAt(memo->document(), 2).fontPointSize(), 10.0);
        QCOMPARE(formatAt(memo->document(), 2).foreground().color(), toQColor(clBlack));
        QCOMPARE(f()->ColorGrid->ForegroundIndex(), 0);
        QCOMPARE(f()->aOverskrift->shortcut(), QKeySequence("Ctrl+Alt+O"));
        QCOMPARE(f()->aTekst->shortcut(), QKeySequence("Ctrl+Alt+T"));
        QCOMPARE(f()->sbOknap->statusTip(), QString("Sæt standard overskrift: Ctrl+Alt+O"));
    }

    void shortcutWorksOnAnyPage()
    {
        QTextEdit *memo = f()->alarmMemoNy;
        chooseFirstWord(memo);
        f()->show();
        f()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f()));
        f()->egenskabsBog->setCurrentWidget(f()->side5);
        // The key goes to the form window rather than the editor, while a different page is
        // current, and the shortcut still formats the editor's selection.
        QTest::keyClick(f(), Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(formatAt(memo->document(), 2).fontPointSize(), 12.0);
        QCOMPARE(formatAt(memo->document(), 2).foreground().color(), toQColor(clBlue));
    }

    void chosenFontAndSize()
    {
        QTextEdit *memo = f()->alarmMemoNy;
        chooseFirstWord(memo);
        QTextCharFormat odd;
        odd.setFontPointSize(13);
        // Sets 13 points on the selection, a size the scalable list lacks.
        memo->mergeCurrentCharFormat(odd);
        // A scalable font lacks 13: the selection gets the smallest size.
        const int scalableIndex = f()->FontName->findText(scalableFamily());
        QVERIFY(scalableIndex >= 0);
        f()->FontName->setCurrentIndex(scalableIndex);
        // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the
        // signal is emitted here to run the panel's handler.
        Q_EMIT f()->FontName->activated(scalableIndex);
        QCOMPARE(formatAt(memo->document(), 2).fontFamilies().toStringList().value(0), scalableFamily());
        QCOMPARE(formatAt(memo->document(), 2).fontPointSize(), 8.0);
        QCOMPARE(f()->SizBox->currentText(), QString("8"));

        const int i = f()->SizBox->findText("20");
        f()->SizBox->setCurrentIndex(i);
        Q_EMIT f()->SizBox->activated(i);
        QCOMPARE(formatAt(memo->document(), 2).fontPointSize(), 20.0);

        // A size button for a size the list lacks changes nothing.
        f()->alarmPanel->SetSize(13);
        QCOMPARE(formatAt(memo->document(), 2).fontPointSize(), 20.0);
        f()->sb11->click();
        QCOMPARE(formatAt(memo->document(), 2).fontPointSize(), 11.0);
        QCOMPARE(f()->SizBox->currentText(), QString("11"));
    }

    void fontButtons()
    {
        QTextEdit *memo = f()->alarmMemoNy;
        chooseFirstWord(memo);
        f()->sbFont3->click();
        QCOMPARE(formatAt(memo->document(), 2).fontFamilies().toStringList().value(0), QString("Arial"));
        QCOMPARE(f()->FontName->currentText(), QString("Arial"));
        QCOMPARE(f()->sbFont2->text(), QString("Lucida Calligraphy"));
        // The rest of the test needs a font that is missing here, so it cannot run where this one
        // is installed.
        if (QFontDatabase::hasFamily("Lucida Calligraphy"))
            QSKIP("Lucida Calligraphy is installed here");
        // A font the screen lacks changes nothing.
        f()->sbFont2->click();
        QCOMPARE(formatAt(memo->document(), 2).fontFamilies().toStringList().value(0), QString("Arial"));
        QCOMPARE(f()->FontName->currentText(), QString("Arial"));
    }

    void formatSavedAndReadBack()
    {
        QTextEdit *memo = f()->alarmMemoNy;
        chooseFirstWord(memo);
        f()->sbFont3->click();
        f()->sb14->click();
        f()->show();
        f()->egenskabsBog->setCurrentWidget(f()->side4);
        QVERIFY(QTest::qWaitForWindowExposed(f()));
        // Cell 9 is red, and the saved file below must hold that colour.
        QTest::mouseClick(f()->ColorGrid, Qt::LeftButton, {}, f()->ColorGrid->CellRect(9).center());
        f()->alarmtypeValg->SetItemIndex(0);
        f()->EditTime->setText("9");
        f()->EditMinut->setText("15");
        // Saving writes the editor's rich text under the alarm texts folder; its file name carries
        // the 09 and 15 entered just above.
        f()->sbGemAlarm->click();

        QTextDocument read;
        QVERIFY(RichText::load(&read, mainform->alarmTekster + "0000-00-00-09-15.txt"));
        QCOMPARE(read.toPlainText(), QString("Vand og brød"));
        const QTextCharFormat first = formatAt(&read, 2);
        QCOMPARE(first.fontFamilies().toStringList().value(0), QString("Arial"));
        QCOMPARE(first.fontPointSize(), 14.0);
        QCOMPARE(first.foreground().color(), toQColor(clRed));
        const QTextCharFormat rest = formatAt(&read, 8);
        // Text outside the chosen word keeps the first-start default of Courier New 10.
        QCOMPARE(rest.fontFamilies().toStringList().value(0), QString("Courier New"));
        QCOMPARE(rest.fontPointSize(), 10.0);

        // Read back into the editor, the panel shows it.
        memo->document()->clear();
        QVERIFY(RichText::load(memo->document(), mainform->alarmTekster + "0000-00-00-09-15.txt"));
        QTextCursor c(memo->document());
        c.setPosition(2);
        memo->setTextCursor(c);
        // Pressing Control alone changes no text; it makes the panel read the format at position 2
        // of the loaded document.
        QTest::keyClick(memo, Qt::Key_Control);
        QCOMPARE(f()->FontName->currentText(), QString("Arial"));
        QCOMPARE(f()->SizBox->currentText(), QString("14"));
        QCOMPARE(f()->ColorGrid->ForegroundIndex(), 9);
    }

    void storingTheStandardFont()
    {
        QTextEdit *memo = f()->alarmMemoNy;
        chooseFirstWord(memo);
        f()->sbFont3->click();
        f()->sb14->click();
        QTest::keyClick(memo, Qt::Key_Shift);
        f()->sbGemFont->click();
        QVERIFY(f()->optGem());
        QStringList lines = TextFile::read(mainform->filnavnDesign).value();
        // In the design file, indexes 7 and 8 hold the stored font and size, while indexes 11 and
        // 12 keep the first-start Courier New 10.
        QCOMPARE(lines.mid(7, 2), QStringList({"Arial", "14"}));
        QCOMPARE(lines.mid(11, 2), QStringList({"Courier New", "10"}));

        // Nothing chosen (a font no longer installed): the stored font stays.
        QCOMPARE(f()->alarmPanel->FontFelterSize("Ingen Sådan Skrift", 12), 12);
        // FontFelterSize for a missing font emptied the size box; with the font box also cleared,
        // saving must keep the earlier Arial 14.
        f()->FontName->setCurrentIndex(-1);
        f()->sbGemFont->click();
        QVERIFY(f()->optGem());
        lines = TextFile::read(mainform->filnavnDesign).value();
        QCOMPARE(lines.mid(7, 2), QStringList({"Arial", "14"}));
    }

    // The font lists name each family once, without Qt's foundry tag; a
    // document or a settings file that names a font with one, as saved
    // until now, shows and keeps the font by its family.
    void fontsByFamily_data()
    {
        // Fills the tagged and family columns, one row for each tagged name to test.
        addTaggedFamilies();
    }
    void fontsByFamily()
    {
        QFETCH(QString, tagged);
        QFETCH(QString, family);
        for (QComboBox *box : {static_cast<QComboBox *>(f()->FontName), static_cast<QComboBox *>(f()->kFontName)}) {
            // MatchFixedString compares without regard to case, so the tagged name is absent in
            // any spelling, and its family appears exactly once in each box.
            QCOMPARE(box->findText(tagged, Qt::MatchFixedString), -1);
            QStringList names;
            for (int i = 0; i < box->count(); ++i)
                names << box->itemText(i);
            QCOMPARE(names.count(family), 1);
        }

        // A document saved with the tagged name.
        QTextEdit *memo = f()->kTekst;
        const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 " + tagged.toLatin1()
                               + ";}}\\f0\\fs28 Vand og br\\'f8d\\par}";
        QVERIFY(RichText::read(memo->document(), rtf));
        QTextCursor c(memo->document());
        c.setPosition(2);
        memo->setTextCursor(c);
        QTest::keyClick(memo, Qt::Key_Control);
        QCOMPARE(f()->kFontName->currentText(), family);
        QCOMPARE(sizes(f()->kSizBox), scalable);
        QCOMPARE(f()->kSizBox->currentText(), QString("14"));
        // Writing the document back must name only the family, never the tagged name it was read
        // with.
        QVERIFY(!RichText::write(memo->document()).contains(tagged.toLatin1()));

        // Settings saved with the tagged name: read and saved by the family.
        QVERIFY(f()->optGem());
        QStringList lines = TextFile::read(mainform->filnavnDesign).value();
        // Puts the tagged name on the three font lines of the design file; the forms are then
        // rebuilt so that they read it afresh.
        lines[7] = lines[9] = lines[11] = tagged;
        QVERIFY(TextFile::write(mainform->filnavnDesign, lines));
        DestroyForms();
        CreateForms();
        QCOMPARE(f()->FontName->currentText(), family);
        QCOMPARE(f()->kFontName->currentText(), family);
        QCOMPARE(f()->alarmMemo->font().family(), family);
        QCOMPARE(Fonts::familyName(f()->alarmMemo->fontInfo().family()), family);
        QVERIFY(!sizes(f()->SizBox).isEmpty());
        QVERIFY(f()->optGem());
        lines = TextFile::read(mainform->filnavnDesign).value();
        // Saving again must replace each tagged name with its family.
        QCOMPARE((QStringList{lines[7], lines[9], lines[11]}), (QStringList{family, family, family}));
    }

    void editingActionsFollowTheFocus()
    {
        TRichEditActions *r = f()->redigering;
        QTextEdit *memo = f()->alarmMemoNy;
        f()->show();
        f()->egenskabsBog->setCurrentWidget(f()->side4);
        f()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f()));
        f()->EditOverskrift->setFocus();
        // With focus in a plain line edit, the formatting actions are disabled; they follow
        // whichever rich editor has focus.
        QVERIFY(!r->aFed->isEnabled());
        memo->setFocus();
        QCOMPARE(r->Target(), memo);
        QVERIFY(r->aFed->isEnabled());
        chooseFirstWord(memo);
        r->aFed->trigger();
        QCOMPARE(formatAt(memo->document(), 2).fontWeight(), int(QFont::Bold));
        QVERIFY(r->aFed->isChecked());
        QTest::keyClick(memo, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(formatAt(memo->document(), 2).fontItalic());
        r->aCentrer->trigger();
        QCOMPARE(memo->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        r->aPrik->trigger();
        QVERIFY(memo->textCursor().currentList());
        r->aPrik->trigger();
        QVERIFY(!memo->textCursor().currentList());
        r->aSlet->trigger();
        // The delete action removes the selected "Vand", and undo brings it back.
        QCOMPARE(memo->toPlainText(), QString(" og brød"));
        r->aAnnuller->trigger();
        QCOMPARE(memo->toPlainText(), QString("Vand og brød"));
        r->aMarkerAlt->trigger();
        QCOMPARE(memo->textCursor().selectedText(), QString("Vand og brød"));

        // The tool bar and the two menus.
        QStringList bar;
        for (QAction *a : f()->ToolBar2->actions())
            bar << (a->isSeparator() ? QString("|") : a->text());
        QCOMPARE(bar, QStringList({"Fed skrift", "Kursiv", "Understreg", "|", "Venstrestil tekst", "Højrestil tekst",
                                   "Centrer tekst", "|", "Indsæt"}));
        QStringList popup;
        for (QAction *a : r->PUskrivWin->actions())
            popup << (a->isSeparator() ? QString("|") : a->text());
        QCOMPARE(popup, QStringList({"Annuller", "|", "Klip", "Kopier", "Indsæt", "|", "Marker alt", "Slet"}));
        QCOMPARE(r->aFed->statusTip(), QString("Anvend fed skrift: Ctrl+B"));
    }
};

KRONU_TEST_MAIN(TestFormatPanel)
#include "tst_formatpanel.moc"
