/*
 * Tests the settings window egenskabsform together with mainform: the design.txt settings file
 * that CreateForms reads and that optGem or closing the clock writes, the visual styles and chosen
 * fonts, status-bar hints and help buttons, and how gemAlarm saves alarm files and hentAlleAlarmer
 * reads them. Each test starts from an empty data folder under the test home, with the login name
 * "anna". It builds the forms with CreateForms, and cleanup destroys them, so no window or file
 * carries over to the next test. Expected settings files are lists of lines, changed one line at a
 * time with withLine and completed by placed with the centred window position. Messages are caught
 * with MessageRecorder, and questions are answered ahead with answerNextQuestion.
 */
#include "testsupport.h"

#include "app/spmsvar.h"

#include "alarmUnit.h"
#include "egenskabsformUnit.h"
#include "kronu.h"
#include "main.h"
#include "Spm.h"
#include "tekstformUnit.h"

#include "platform/datafolder.h"
#include "platform/fonts.h"
#include "platform/hints.h"
#include "platform/richtext.h"
#include "platform/styles.h"
#include "platform/textfiles.h"
#include "platform/windowgeometry.h"

#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>

namespace {

// A settings file that differs from a first start on every line.
QStringList goodSettings()
{
    // The rows of damagedSettings_data and readBackAfterWrite show what each line holds. In order:
    // the style, the alarm list index, the count, the page, the volume, the new-alarm sound, the
    // repetitions, then three font name and size pairs (new alarm's standard font, countdown text,
    // calendar documents), the calendar text switch, the document index, and the window's top,
    // left, width and height.
    return {"Sky", "2", "3", "4", "7", "2", "5", "Arial", "12", "Lucida Calligraphy", "14", "Times New Roman", "11",
            "0", "3", "40", "30", "665", "419"};
}

// What a first start writes at the close (the window never shown).
// "centred" in the lines of the window's top and left: the window never
// shown, with no place of its own, is where its first show will centre it
// on the screen.
QStringList placed(QStringList lines)
{
    const QRect centred = WindowGeometry::centredOnScreen(egenskabsform, QSize(665, 419));
    if (lines.size() > 16 && lines.at(15) == "centred" && lines.at(16) == "centred") {
        // Top first, then left, the order the file keeps them: readBackAfterWrite reads "40" then
        // "30" as the point (30, 40).
        lines[15] = QString::number(centred.top());
        lines[16] = QString::number(centred.left());
    }
    return lines;
}

QStringList firstStartSettings()
{
    // Volume 28 is the top of the volume bar, Courier New 10 is used for all three text fonts, the
    // calendar text is on, and both position lines are "centred" until placed replaces them.
    return {"Iceberg Classico", "0", "1", "0", "28", "0", "0", "Courier New", "10", "Courier New", "10",
            "Courier New", "10", "1", "0", "centred", "centred", "665", "419"};
}

// Lines are counted from 1, so withLine(good, 4, "6") changes the page line, which sits at index
// 3.
QStringList withLine(QStringList lines, int line, const QString &text)
{
    lines[line - 1] = text;
    return lines;
}

// How wide the ink of a picture is: the columns with a pixel far from the
// colour of the picture's bottom-right corner.
int inkWidth(const QImage &picture)
{
    // The bottom-right pixel is taken as the paper. Both callers either draw text from the
    // top-left of a larger canvas or grab an editor's viewport, where that corner is blank.
    const int paper = qGray(picture.pixel(picture.width() - 1, picture.height() - 1));
    // left starts past the last column and right before the first. A picture with no ink keeps
    // right < left, and the width comes out as 0.
    int left = picture.width(), right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // A pixel counts as ink when its grey differs from the paper by more than 96. On white
            // paper (255) a grey of 150 counts (difference 105), and a grey of 160 does not
            // (difference 95).
            if (std::abs(qGray(picture.pixel(x, y)) - paper) > 96) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // Ink from column 10 through column 49 gives 49 - 10 + 1 = 40 pixels.
    return right < left ? 0 : right - left + 1;
}

// How wide the ink of the text is, laid out as an editor lays it out and
// drawn black on white, in the font as the program gives it to an editor:
// the name as chosen, its stand-in, points.
int inkWidth(const QString &name, int points, const QString &text)
{
    QFont font;
    // The chosen name comes first and Fonts::family(name) second, as the program gives the font to
    // an editor. Both measurements therefore resolve to the same face.
    font.setFamilies({name, Fonts::family(name)});
    font.setPointSize(points);
    QTextDocument document;
    document.setDefaultFont(font);
    document.setPlainText(text);
    // A 600 by 100 canvas clips anything wider or taller, so only short single lines, like the
    // 18-character text below, can be measured.
    QImage picture(600, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // drawContents paints from the painter's origin, the top-left corner, which leaves the
    // bottom-right corner as white paper for inkWidth.
    document.drawContents(&painter);
    painter.end();
    return inkWidth(picture);
}

} // namespace

// QtTest runs each private slot as a test function, wrapped by init and cleanup, and runs each
// function that has a _data partner once per row. The helpers reach into egenskabsform and
// mainform, which exist only between CreateForms and DestroyForms.
class TestEgenskabsform : public QObject
{
    Q_OBJECT

    QString data() const { return testHome() + "/Kronumappe"; }
    // init sets the login name override to "anna", which puts the settings under that user folder.
    // It is the same file that writtenSettings reads through mainform->filnavnDesign.
    QString settingsFile() const { return data() + "/anna/Egenskaber/design.txt"; }
    QString soundFolder() const { return data() + "/Alarmlydfiler"; }

    void writeSettings(const QStringList &lines)
    {
        // Written in Ansi, the encoding that settingsWithByteOrderMark finds in the file the
        // program writes back.
        QVERIFY(writeFile(settingsFile(), TextFile::encode(TextFile::joinLines(lines), TextFile::Encoding::Ansi)));
    }
    // Three sounds: the sound list holds four entries.
    void makeSounds()
    {
        // Only the .wav names matter. With the "Ingen alarmlyd" entry the sound lists hold four
        // entries, so index 2 is "Klokkespil" and index 3 is "Ring", the last.
        for (const char *name : {"DingDong", "Klokkespil", "Ring"})
            QVERIFY(writeFile(soundFolder() + '/' + name + ".wav", "RIFF"));
    }
    QStringList writtenSettings()
    {
        QString error;
        // When optGem fails, its error text is returned as a one-line list, so the QCOMPARE that
        // follows prints the reason instead of a bare mismatch.
        if (!egenskabsform->optGem(&error))
            return {error};
        // The file is read from the path mainform keeps, not from settingsFile. If that file
        // cannot be read, the comparison shows "(unreadable)".
        return TextFile::read(mainform->filnavnDesign).value_or(QStringList{"(unreadable)"});
    }
    // Chooses the entry of a font list or a size list.
    static void choose(QComboBox *box, const QString &text)
    {
        // findText matches exactly, and -1 means the font or size is not offered. QVERIFY2 returns
        // from this helper only, so the calling test goes on with the entry that was current
        // before.
        const int i = box->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        box->setCurrentIndex(i);
    }
    // The countdown text in Arial 14; the standard fonts of the alarm texts
    // (Times New Roman 12) and of the calendar documents (Arial 11) chosen
    // and kept with "Gem".
    static void chooseTheFonts()
    {
        egenskabsform->sbNaA->click();
        egenskabsform->sbNa14->click();
        choose(egenskabsform->FontName, "Times New Roman");
        choose(egenskabsform->SizBox, "12");
        egenskabsform->sbGemFont->click();
        choose(egenskabsform->kFontName, "Arial");
        choose(egenskabsform->kSizBox, "11");
        egenskabsform->sbGemFontK->click();
    }
    QStringList alarmFolders() const
    {
        // Both folders are listed one after the other, so a saved alarm's name appears twice, once
        // for each folder. An empty list means neither file was written.
        return QDir(mainform->alarmDir).entryList(QDir::Files) + QDir(mainform->alarmTekster).entryList(QDir::Files);
    }
    // Fills the page "Ny alarm".
    void fillAlarm(int kind, const QString &year, const QString &month, const QString &day, const QString &hour,
                   const QString &minute, const QString &repetitions, const QString &title = "Morgen")
    {
        // Kind 0 is a daily alarm, 1 an alarm on a date and 2 a yearly alarm, as the rows of
        // savedAlarmFiles_data name them.
        egenskabsform->alarmtypeValg->SetItemIndex(kind);
        egenskabsform->EditYear->setText(year);
        egenskabsform->EditMonth->setText(month);
        egenskabsform->EditDay->setText(day);
        egenskabsform->EditTime->setText(hour);
        egenskabsform->EditMinut->setText(minute);
        egenskabsform->EditGentagelse->setText(repetitions);
        egenskabsform->EditOverskrift->setText(title);
        // The message is always "Vand", which savedAlarmFiles reads back from the text file.
        egenskabsform->alarmMemoNy->setPlainText("Vand");
    }

private Q_SLOTS:
    void initTestCase() { Hints::install(); }

    void init()
    {
        // Removing the data folder before every test makes each CreateForms without writeSettings
        // a first start.
        QDir(data()).removeRecursively();
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        // As at start-up, before the windows are made.
        QVERIFY(Styles::setCurrent("Iceberg Classico"));
    }
    void cleanup()
    {
        // A test that fails before CreateForms leaves mainform null, so DestroyForms runs only
        // when the forms exist.
        DataFolder::setLoginNameOverride(std::nullopt);
        if (mainform)
            DestroyForms();
    }

    // --- The settings file ---

    void firstStart()
    {
        // No settings file exists, so CreateForms takes the first-start path.
        CreateForms();
        QVERIFY(egenskabsform->firstOpstart);
        QCOMPARE(egenskabsform->designName, QString("Iceberg Classico"));
        QCOMPARE(egenskabsform->designBox->currentText(), QString("Iceberg Classico"));
        QCOMPARE(egenskabsform->egenskabsBog->currentIndex(), 0);
        // Full volume, so that the first alarm is heard.
        QCOMPARE(egenskabsform->lydBar->value(), 28);
        // No .wav files were made, so the list holds only its "Ingen alarmlyd" entry.
        QCOMPARE(egenskabsform->lydfilBox->count(), 1);
        QCOMPARE(egenskabsform->lydfilBox->currentItem()->text(), QString("Ingen alarmlyd"));
        QCOMPARE(egenskabsform->cbLydfiler->currentText(), QString("Ingen alarmlyd"));
        QCOMPARE(egenskabsform->UpDown->Position(), 1);
        QCOMPARE(egenskabsform->alarmtypeValg->ItemIndex(), 0);
        QVERIFY(egenskabsform->opstartCheck->isChecked());
        // This call also writes the file whose raw bytes are checked below.
        QCOMPARE(writtenSettings(), placed(firstStartSettings()));
        const QByteArray bytes = readFile(settingsFile());
        // Every line ends with CRLF, including the last, and the style line comes first.
        QVERIFY(bytes.startsWith("Iceberg Classico\r\n0\r\n"));
        QVERIFY(bytes.endsWith("\r\n419\r\n"));
    }

    void readBackAfterWrite()
    {
        makeSounds();
        writeSettings(goodSettings());
        CreateForms();
        QVERIFY(!egenskabsform->firstOpstart);
        QCOMPARE(Styles::current(), QString("Sky"));
        QCOMPARE(egenskabsform->designBox->currentText(), QString("Sky"));
        QCOMPARE(egenskabsform->alarmIndex, 2);
        QCOMPARE(egenskabsform->lydfilBox->currentRow(), 2);
        QCOMPARE(egenskabsform->alarmAntal, 3);
        QCOMPARE(egenskabsform->antalEdit->text(), QString("3"));
        QCOMPARE(egenskabsform->egenskabsBog->currentIndex(), 4);
        // Volume 7 on a bar whose top is 28 is shown as 7 / 28 = 25% in the status tip.
        QCOMPARE(egenskabsform->lydBar->value(), 7);
        QCOMPARE(egenskabsform->lydBar->statusTip(), QString("Lydstyrke: 25%"));
        QCOMPARE(egenskabsform->alarmLydIndex, 2);
        // Index 2 of "Ingen alarmlyd", "DingDong", "Klokkespil", "Ring".
        QCOMPARE(egenskabsform->cbLydfiler->currentText(), QString("Klokkespil"));
        QCOMPARE(egenskabsform->EditGentagelse->text(), QString("5"));
        QCOMPARE(egenskabsform->alarmMemo->font().family(), QString("Lucida Calligraphy"));
        QCOMPARE(egenskabsform->alarmMemo->font().pointSize(), 14);
        QCOMPARE(egenskabsform->alarmMemoNy->font().family(), QString("Arial"));
        QCOMPARE(egenskabsform->alarmMemoNy->font().pointSize(), 12);
        QVERIFY(!egenskabsform->opstartCheck->isChecked());
        QCOMPARE(egenskabsform->opstartIndexBox->ItemIndex(), 3);
        QCOMPARE(egenskabsform->pos(), QPoint(30, 40));
        // Writing right after reading must give back all 19 lines unchanged, so reading and
        // writing agree on every line.
        QCOMPARE(writtenSettings(), goodSettings());
    }

    void damagedSettings_data()
    {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("written");
        const QStringList good = goodSettings();
        QStringList shortFile = good.mid(0, 10);
        QStringList shortWritten = good.mid(0, 10) + firstStartSettings().mid(10);
        QTest::newRow("ten lines") << shortFile << shortWritten;
        QTest::newRow("empty file") << QStringList{} << firstStartSettings();
        // A bad value falls back to its line's first-start value while the other lines keep the
        // good file's values: a page outside 0..5 becomes 0, a volume outside 0..28 becomes 28
        // (even -3), and a document outside 0..3 becomes 0.
        QTest::newRow("page no number") << withLine(good, 4, "fire") << withLine(good, 4, "0");
        QTest::newRow("page 6") << withLine(good, 4, "6") << withLine(good, 4, "0");
        QTest::newRow("page -1") << withLine(good, 4, "-1") << withLine(good, 4, "0");
        QTest::newRow("volume 29") << withLine(good, 5, "29") << withLine(good, 5, "28");
        QTest::newRow("volume -3") << withLine(good, 5, "-3") << withLine(good, 5, "28");
        // 0 is inside the volume range and is kept. Only values past either end are replaced.
        QTest::newRow("volume 0 stays") << withLine(good, 5, "0") << withLine(good, 5, "0");
        QTest::newRow("count no number") << withLine(good, 3, "tre") << withLine(good, 3, "1");
        // A sound index past the list is clamped to the last entry, 3, rather than set to its
        // first-start value.
        QTest::newRow("new-alarm sound beyond the list") << withLine(good, 6, "40") << withLine(good, 6, "3");
        QTest::newRow("font size no number") << withLine(good, 9, "ti") << withLine(good, 9, "10");
        QTest::newRow("font size 0") << withLine(good, 13, "0") << withLine(good, 13, "10");
        QTest::newRow("empty font name") << withLine(good, 10, "") << withLine(good, 10, "Courier New");
        // Any number other than 0 is written back as 1, and so is a value that is not a number.
        QTest::newRow("calendar text 7 is on") << withLine(good, 14, "7") << withLine(good, 14, "1");
        QTest::newRow("calendar text no number") << withLine(good, 14, "ja") << withLine(good, 14, "1");
        QTest::newRow("document 4") << withLine(good, 15, "4") << withLine(good, 15, "0");
        QTest::newRow("document no number") << withLine(good, 15, "Dagbog") << withLine(good, 15, "0");
        // A top that is not a number, or the least int, turns both top and left into "centred",
        // which placed replaces with the centred position.
        QTest::newRow("top no number") << withLine(good, 16, "top")
                                       << withLine(withLine(good, 16, "centred"), 17, "centred");
        QTest::newRow("top the least number") << withLine(good, 16, "-2147483648")
                                              << withLine(withLine(good, 16, "centred"), 17, "centred");
        // A size no screen holds is not the window's: it keeps its own.
        for (const int line : {18, 19})
            for (const char *size : {"-2147483648", "-1", "0", "2147483647"})
                QTest::addRow("%s %s", line == 18 ? "width" : "height", size) << withLine(good, line, size) << good;
        // "Glitter" names no style, so the style init made current stays current and is written.
        QTest::newRow("unknown style keeps the current one")
            << withLine(good, 1, "Glitter") << withLine(good, 1, "Iceberg Classico");
        // Style names match in any letter case, and the line is written back as read. For this
        // reason damagedSettings compares the style in lower case.
        QTest::newRow("style in other letter case") << withLine(good, 1, "sKY") << withLine(good, 1, "sKY");
        QTest::newRow("windows style") << withLine(good, 1, "Windows") << withLine(good, 1, "Windows");
    }
    void damagedSettings()
    {
        QFETCH(QStringList, file);
        QFETCH(QStringList, written);
        makeSounds();
        writeSettings(file);
        CreateForms();
        QVERIFY(!egenskabsform->firstOpstart);
        // placed changes only the rows whose expected position is "centred". The other rows expect
        // the file's own top and left.
        QCOMPARE(writtenSettings(), placed(written));
        QCOMPARE(Styles::current().toLower(), written.first().toLower());
        QCOMPARE(egenskabsform->designBox->currentText().toLower(), written.first().toLower());
    }

    void settingsWithByteOrderMark()
    {
        QVERIFY(writeFile(settingsFile(), TextFile::encode(TextFile::joinLines(withLine(goodSettings(), 8, "Ærø Sans")),
                                                           TextFile::Encoding::Utf8)));
        CreateForms();
        QCOMPARE(egenskabsform->alarmMemoNy->font().family(), QString("Ærø Sans"));
        // The return value is not needed. Only the bytes of the rewritten file are checked.
        writtenSettings();
        const QByteArray bytes = readFile(settingsFile());
        // The file starts directly with "Sky", with no byte order mark, and holds the font name as
        // single Ansi bytes between CRLF line ends.
        QVERIFY(bytes.startsWith("Sky\r\n"));
        QVERIFY(bytes.contains("\r\n\xC6r\xF8 Sans\r\n"));
    }

    void calendarTextOffKeepsTheViewerHidden()
    {
        writeSettings(goodSettings());
        CreateForms();
        mainform->show();
        QVERIFY(!tekstform->isVisible());
    }

    void closeWritesTheSettings()
    {
        makeSounds();
        writeSettings(goodSettings());
        CreateForms();
        egenskabsform->egenskabsBog->setCurrentIndex(1);
        QVERIFY(mainform->close());
        QCOMPARE(TextFile::read(settingsFile()).value(), withLine(goodSettings(), 4, "1"));
    }

    // --- Visual styles ---

    void choosingAStyle()
    {
        CreateForms();
        // Nine styles, with "Windows" first.
        QCOMPARE(egenskabsform->designBox->itemText(0), QString("Windows"));
        QCOMPARE(egenskabsform->designBox->count(), 9);
        const int coral = egenskabsform->designBox->findText("Coral");
        egenskabsform->designBox->setCurrentIndex(coral);
        // setCurrentIndex does not emit activated, which Qt emits only for a user's choice. The
        // signal is emitted by hand to run the window's handler.
        Q_EMIT egenskabsform->designBox->activated(coral);
        QCOMPARE(Styles::current(), QString("Coral"));
        QCOMPARE(qApp->styleSheet(), Styles::sheet("Coral"));
        QCOMPARE(writtenSettings().first(), QString("Coral"));

        egenskabsform->designBox->setCurrentIndex(0);
        Q_EMIT egenskabsform->designBox->activated(0);
        QCOMPARE(Styles::current(), QString("Windows"));
        // "Windows" is the style without a sheet: choosing it clears the application style sheet.
        QVERIFY(qApp->styleSheet().isEmpty());
        QCOMPARE(writtenSettings().first(), QString("Windows"));
    }

    // A style changes colours and the look of controls: the fonts the user
    // chose stay on the screen and in the settings file, style after style.
    void styleChangesKeepTheChosenFonts()
    {
        CreateForms();
        egenskabsform->show();
        QVERIFY(QTest::qWaitForWindowExposed(egenskabsform));
        // The countdown text in Arial 14; the standard fonts of the alarm
        // texts and of the calendar documents chosen and kept with "Gem".
        chooseTheFonts();
        const QStringList fonts{"Times New Roman", "12", "Arial", "14", "Arial", "11"};
        QCOMPARE(writtenSettings().mid(7, 6), fonts);

        // Every style in turn. After each one the countdown editor must still show Arial 14, and
        // the written file must still hold the same six font lines.
        for (const QString &style : Styles::names()) {
            const int i = egenskabsform->designBox->findText(style);
            egenskabsform->designBox->setCurrentIndex(i);
            Q_EMIT egenskabsform->designBox->activated(i);
            const QTextEdit *memo = egenskabsform->alarmMemo;
            // Each figure compared as one line that names the style.
            QCOMPARE(QStringList({Styles::current(), memo->font().family(), QString::number(memo->font().pointSize()),
                                  memo->fontInfo().family()})
                         .join(" | "),
                     QStringList({style, "Arial", "14", "Liberation Sans"}).join(" | "));
            QCOMPARE((QStringList{style} + writtenSettings().mid(7, 6)).join(" | "),
                     (QStringList{style} + fonts).join(" | "));
        }
        QVERIFY(mainform->close());
        // Closing writes the file once more, after all the styles, and the fonts must still be
        // there.
        QCOMPARE(TextFile::read(settingsFile()).value().mid(7, 6), fonts);
    }

    // The fonts chosen for texts come back at the next start, whatever the
    // style: the countdown text and the new alarm's typed text are drawn in
    // them, the calendar's format panel shows its standard font, and an
    // alarm saved so is written in the new alarm's standard font.
    void chosenFontsComeBackAtTheNextStart_data()
    {
        QTest::addColumn<QString>("style");
        // One row for each style name.
        for (const QString &name : Styles::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void chosenFontsComeBackAtTheNextStart()
    {
        QFETCH(QString, style);
        // One run: the style chosen, the countdown text in Arial 14, the
        // standard fonts of the alarm texts and the calendar documents
        // chosen and kept with "Gem"; then the clock is closed.
        CreateForms();
        egenskabsform->show();
        QVERIFY(QTest::qWaitForWindowExposed(egenskabsform));
        const int i = egenskabsform->designBox->findText(style);
        egenskabsform->designBox->setCurrentIndex(i);
        Q_EMIT egenskabsform->designBox->activated(i);
        chooseTheFonts();
        QVERIFY(mainform->close());
        // The first run's file must already hold the style and the six font lines before the
        // second run reads it.
        const QStringList saved = TextFile::read(settingsFile()).value();
        QCOMPARE(saved.first(), style);
        QCOMPARE(saved.mid(7, 6), QStringList({"Times New Roman", "12", "Arial", "14", "Arial", "11"}));
        // This ends the first run. cleanup destroys the forms of the second run.
        DestroyForms();

        // The next start.
        QVERIFY(Styles::setCurrent("Iceberg Classico"));
        CreateForms();
        QCOMPARE(Styles::current(), style);
        egenskabsform->show();
        QVERIFY(QTest::qWaitForWindowExposed(egenskabsform));
        QCOMPARE(egenskabsform->kFontName->currentText(), QString("Arial"));
        QCOMPARE(egenskabsform->kSizBox->currentText(), QString("11"));
        QCOMPARE(egenskabsform->FontName->currentText(), QString("Times New Roman"));
        QCOMPARE(egenskabsform->SizBox->currentText(), QString("12"));

        // Typed text, on its page, as the user sees it: as wide as the text
        // laid out in its font, where a first start's Courier New 10 would
        // be wider.
        const QString text = "Lille liste til Ib";
        struct Typed
        {
            const char *what;
            QTextEdit *editor;
            int page;
            QString name;
            int points;
        };
        // Page 1 holds the countdown editor and page 3 the new-alarm editor. Each editor is shown
        // on its page before typing and must be empty, so only the typed text is measured.
        for (const Typed &t : {Typed{"countdown text", egenskabsform->alarmMemo, 1, "Arial", 14},
                               Typed{"new alarm", egenskabsform->alarmMemoNy, 3, "Times New Roman", 12}}) {
            egenskabsform->egenskabsBog->setCurrentIndex(t.page);
            QVERIFY(t.editor->document()->isEmpty());
            QTest::keyClicks(t.editor, text);
            QTextCursor at(t.editor->document());
            // Position 3 lies inside the typed text, so charFormat gives the font of the typed
            // characters.
            at.setPosition(3);
            const QFont font = at.charFormat().font();
            QCOMPARE(QStringList({t.what, font.family(), QString::number(font.pointSize())}).join(" | "),
                     QStringList({t.what, t.name, QString::number(t.points)}).join(" | "));
            t.editor->setCursorWidth(0); // the text's ink only
            // The grabbed viewport is what the user sees. Its ink is measured the same way as the
            // reference drawing.
            const int seen = inkWidth(t.editor->viewport()->grab().toImage());
            const int wanted = inkWidth(t.name, t.points, text);
            // Checks that the measurement can tell the fonts apart. If Courier New 10 came within
            // 8 pixels of the wanted width, a match would prove nothing.
            QVERIFY(std::abs(inkWidth("Courier New", 10, text) - wanted) > 8);
            // A difference of up to 2 pixels between the screen and the reference drawing is
            // allowed.
            QVERIFY2(std::abs(seen - wanted) <= 2,
                     qPrintable(QStringLiteral("%1: %2 pixels wide, %3 wanted").arg(t.what).arg(seen).arg(wanted)));
        }

        // The countdown started: its alarm window, shown for the first time,
        // shows the text in the countdown text's font.
        egenskabsform->alarmEdit1->setText("1");
        egenskabsform->alarmEdit->setText("Te");
        // With its fields filled, alarmKnap starts the countdown, and alarmform then shows the
        // text typed into the countdown editor.
        egenskabsform->alarmKnap->click();
        alarmform->show();
        QVERIFY(QTest::qWaitForWindowExposed(alarmform));
        QCOMPARE(alarmform->Memo->toPlainText(), text);
        QCOMPARE(alarmform->Memo->font().family(), QString("Arial"));
        QCOMPARE(alarmform->Memo->font().pointSize(), 14);
        // The default font of the memo's document is the size its text is laid out in, which is
        // checked besides the font property.
        QCOMPARE(QFontInfo(alarmform->Memo->document()->defaultFont()).pointSize(), 14);
        alarmform->hide();

        // The new alarm saved: its text in the standard font.
        egenskabsform->EditTime->setText("7");
        egenskabsform->EditMinut->setText("30");
        egenskabsform->EditGentagelse->setText("1");
        egenskabsform->EditOverskrift->setText("Morgen");
        MessageRecorder recorder;
        egenskabsform->gemAlarm();
        QCOMPARE(recorder.messages, QStringList{});
        const QString textFile = mainform->alarmTekster + "0000-00-00-07-30.txt";
        const QByteArray rtf = readFile(textFile);
        // RTF counts \fs in half points, so \fs24 is 12 points. The font table must name Times New
        // Roman and hold no Courier.
        QVERIFY2(rtf.contains(" Times New Roman;}") && rtf.contains("\\fs24 "), rtf.constData());
        QVERIFY2(!rtf.contains("Courier"), rtf.constData());
        QTextDocument document;
        QVERIFY(RichText::load(&document, textFile));
        QCOMPARE(document.toPlainText(), text);
        QTextCursor at(&document);
        // Loaded back, the character at position 3 carries Times New Roman 12.
        at.setPosition(3);
        QCOMPARE(at.charFormat().font().family(), QString("Times New Roman"));
        QCOMPARE(at.charFormat().font().pointSize(), 12);
    }

    // --- The window ---

    void hintsShowInTheStatusBar_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("preview") << "previewKnap" << "Åben dokumentvisningsboksen";
        QTest::newRow("help on the page Alarmer") << "sbAlarmInfo" << "Information om registrerede alarmer";
        QTest::newRow("volume bar as read") << "lydBar" << "Lydstyrke: 25%";
        QTest::newRow("count") << "antalUpDown" << "Antal gange som alarmen skal afspilles, når alarmen sættes i gang";
    }
    void hintsShowInTheStatusBar()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        // goodSettings sets the volume to 7, so lydBar's hint reads 25%.
        writeSettings(goodSettings());
        CreateForms();
        auto *widget = egenskabsform->findChild<QWidget *>(control);
        QVERIFY(widget);
        QEvent enter(QEvent::Enter);
        // Sending Enter and Leave directly stands for the mouse moving over the control and away.
        // The hint must appear, then be cleared.
        QApplication::sendEvent(widget, &enter);
        QCOMPARE(egenskabsform->infoBar->currentMessage(), hint);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
        QCOMPARE(egenskabsform->infoBar->currentMessage(), QString());

        // HintInfoShow puts any text in the status bar, and an empty string clears it.
        egenskabsform->HintInfoShow("/Kalender/2026");
        QCOMPARE(egenskabsform->infoBar->currentMessage(), QString("/Kalender/2026"));
        egenskabsform->HintInfoShow(QString());
        QCOMPARE(egenskabsform->infoBar->currentMessage(), QString());
    }

    void helpButtonsOpenTheirTopics_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("topic");
        QTest::newRow("Ur") << "sbInfoUr" << "Design ur";
        QTest::newRow("Nedtællingsalarm") << "sbInfoNalarm" << "Nedtællingsalarm";
        QTest::newRow("Alarmer") << "sbAlarmInfo" << "Alarm oversigt";
        QTest::newRow("Ny alarm") << "sbInfoalarm" << "Ny alarm";
        QTest::newRow("Kalender") << "kInfoKnap" << "Kalender";
    }
    void helpButtonsOpenTheirTopics()
    {
        QFETCH(QString, button);
        QFETCH(QString, topic);
        CreateForms();
        // Each button must emit OnInfo once, with the topic as its first argument.
        QSignalSpy spy(mainform, &Tmainform::OnInfo);
        auto *knap = egenskabsform->findChild<QToolButton *>(button);
        QVERIFY(knap);
        // Every help button reads "Information", so the buttons are told apart only by their
        // object names.
        QCOMPARE(knap->text(), QString("Information"));
        knap->click();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), topic);
    }

    void firstShowingMakesTheClockSeeThrough()
    {
        CreateForms();
        QVERIFY(!mainform->Gennemsigtig());
        egenskabsform->show();
        // Only the first show makes the clock see-through. After SetTransparent(false), a later
        // show leaves it opaque.
        QVERIFY(mainform->Gennemsigtig());
        egenskabsform->hide();
        mainform->SetTransparent(false);
        egenskabsform->show();
        QVERIFY(!mainform->Gennemsigtig());
    }

    // --- Saving an alarm ---

    void wrongFieldsWriteNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("fields"); // year, month, day, hour, minute, repetitions
        QTest::addColumn<QString>("message");
        // Messages break their lines with \r alone.
        const QString year = "År er forkert.\rDer skal anføres 4 cifre.";
        const QString month = "Måned er forkert.\rVærdien skal være mellem 1 og 12 begge medregnet.";
        const QString day = "Dag er forkert.\rVærdien skal være mellem 1 og 31 begge medregnet.";
        const QString hour = "Time er forkert.\rVærdien skal være mellem 0 og 23 begge medregnet.\r"
                             "Midnat hører til den nye dag, altså \rTime: 0 Minut: 0";
        const QString minute = "Minut er forkert.\rVærdien skal være mellem 0 og 59 begge medregnet.";
        const QString reps = "Gentagelse er forkert.\rVærdien skal være mellem 1 og 16 begge medregnet.";
        QTest::newRow("year of 3 digits") << 1 << QStringList{"202", "12", "24", "8", "0", "1"} << year;
        // "../x" is not four digits, so it is refused before any path is built from it.
        QTest::newRow("year leaving the folder") << 1 << QStringList{"../x", "12", "24", "8", "0", "1"} << year;
        QTest::newRow("year with a letter") << 1 << QStringList{"20a6", "12", "24", "8", "0", "1"} << year;
        // A date alarm with the year of a daily or a yearly alarm would fire
        // on other days and delete itself.
        QTest::newRow("date alarm in year 0000") << 1 << QStringList{"0000", "5", "5", "22", "4", "1"} << year;
        QTest::newRow("date alarm in year 3016") << 1 << QStringList{"3016", "5", "5", "22", "4", "1"} << year;
        QTest::newRow("month 0") << 1 << QStringList{"2026", "0", "24", "8", "0", "1"} << month;
        // Yearly and daily rows leave the year empty, and the error reported is the one for their
        // wrong month, day, hour, minute or repetition count.
        QTest::newRow("month 13 yearly") << 2 << QStringList{"", "13", "24", "8", "0", "1"} << month;
        QTest::newRow("month empty") << 1 << QStringList{"2026", "", "24", "8", "0", "1"} << month;
        QTest::newRow("day 0") << 1 << QStringList{"2026", "12", "0", "8", "0", "1"} << day;
        QTest::newRow("day 32") << 2 << QStringList{"", "12", "32", "8", "0", "1"} << day;
        QTest::newRow("hour 24") << 0 << QStringList{"", "", "", "24", "0", "1"} << hour;
        QTest::newRow("hour empty") << 1 << QStringList{"2026", "12", "24", "", "0", "1"} << hour;
        QTest::newRow("minute 60") << 0 << QStringList{"", "", "", "7", "60", "1"} << minute;
        QTest::newRow("repetitions 0") << 0 << QStringList{"", "", "", "7", "30", "0"} << reps;
        QTest::newRow("repetitions 17") << 1 << QStringList{"2026", "12", "24", "7", "30", "17"} << reps;
        QTest::newRow("repetitions empty") << 2 << QStringList{"", "12", "24", "7", "30", ""} << reps;
    }
    void wrongFieldsWriteNothing()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        CreateForms();
        fillAlarm(kind, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
        MessageRecorder recorder;
        egenskabsform->gemAlarm();
        // Exactly one message, for the single wrong field of the row.
        QCOMPARE(recorder.messages, QStringList{message});
        QCOMPARE(alarmFolders(), QStringList{});
        // Nor beside the alarm folders.
        QCOMPARE(QDir(data() + "/anna").entryList(QDir::Files), QStringList{});
    }

    // A date alarm is saved for the days its month has in its year, a
    // yearly one for the days its month has in any year; a day past them is
    // refused with the range of that month.
    void daysOfTheMonth_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("last"); // 0 when the day is the month's
        const auto add = [](int kind, const QString &year, int month, int day, int last) {
            QTest::addRow("%s %s-%02d-%02d", kind == 1 ? "date" : "yearly", qPrintable(year), month, day)
                << kind << year << month << day << last;
        };
        for (int month = 1; month <= 12; ++month) {
            // 2026 is no leap year, so its February has 28 days.
            const int last = QDate(2026, month, 1).daysInMonth();
            add(1, "2026", month, last, 0);
            add(1, "2026", month, last + 1, last);
            // 2028 is a leap year, so a yearly alarm allows 29 February. Yearly alarms are stored
            // under the year 3016.
            const int lastOfAnyYear = QDate(2028, month, 1).daysInMonth();
            add(2, "3016", month, lastOfAnyYear, 0);
            add(2, "3016", month, lastOfAnyYear + 1, lastOfAnyYear);
        }
        // 2028 and 2000 (divisible by 400) allow 29 February. 2100 (divisible by 100 but not by
        // 400) and 2027 refuse it, naming 28.
        add(1, "2028", 2, 29, 0);
        add(1, "2028", 2, 30, 29);
        add(1, "2000", 2, 29, 0);
        add(1, "2100", 2, 29, 28);
        add(1, "2027", 2, 29, 28);
    }
    void daysOfTheMonth()
    {
        QFETCH(int, kind);
        QFETCH(QString, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, last);
        CreateForms();
        fillAlarm(kind, year, QString::number(month), QString::number(day), "8", "0", "1");
        MessageRecorder recorder;
        egenskabsform->gemAlarm();
        // A refused day names the month's last day. For example, date 2026-04-31 gives "mellem 1
        // og 30", and nothing is written.
        if (last) {
            QCOMPARE(recorder.messages,
                     QStringList{QString("Dag er forkert.\rVærdien skal være mellem 1 og %1 begge medregnet.").arg(last)});
            QCOMPARE(alarmFolders(), QStringList{});
        } else {
            QCOMPARE(recorder.messages, QStringList{});
            // Month and day are padded to two digits. For example, yearly 3016, month 2, day 29
            // gives "3016-02-29-08-00.txt", saved in both folders.
            const QString name = QString("%1-%2-%3-08-00.txt").arg(year).arg(month, 2, 10, QChar('0')).arg(day, 2, 10, QChar('0'));
            QCOMPARE(alarmFolders(), QStringList({name, name}));
        }
    }

    void savedAlarmFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("fields"); // year, month, day, hour, minute, repetitions, title
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("dateFields");
        QTest::addColumn<QString>("title");
        QTest::newRow("daily")
            << 0 << QStringList{"2026", "3", "7", "7", "30", "2", "Morgen"} << "0000-00-00-07-30.txt"
            << QStringList{"0000", "00", "00"} << "Morgen";
        QTest::newRow("on a date, one digit each")
            << 1 << QStringList{"2026", "3", "7", "9", "5", "16", ""} << "2026-03-07-09-05.txt"
            << QStringList{"2026", "3", "7"} << "Ingen overskrift";
        QTest::newRow("every year")
            << 2 << QStringList{"2026", "12", "24", "18", "05", "1", "Jul"} << "3016-12-24-18-05.txt"
            << QStringList{"3016", "12", "24"} << "Jul";
        QTest::newRow("midnight, Danish title")
            << 1 << QStringList{"2027", "01", "31", "0", "0", "3", "Fødselsdag på Ærø"} << "2027-01-31-00-00.txt"
            << QStringList{"2027", "01", "31"} << "Fødselsdag på Ærø";
    }
    void savedAlarmFiles()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, fields);
        QFETCH(QString, name);
        QFETCH(QStringList, dateFields);
        QFETCH(QString, title);
        makeSounds();
        CreateForms();
        fillAlarm(kind, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]);
        egenskabsform->cbLydfiler->setCurrentIndex(2);
        MessageRecorder recorder;
        egenskabsform->gemAlarm();
        QCOMPARE(recorder.messages, QStringList{});
        // After saving, the date fields show 0000, 00, 00 for a daily alarm and 3016 as the year
        // of a yearly one. A date alarm keeps the fields as typed ("3", "7"), while its file name
        // is padded.
        QCOMPARE(QStringList{egenskabsform->EditYear->text()} << egenskabsform->EditMonth->text()
                                                             << egenskabsform->EditDay->text(),
                 dateFields);

        const QString alarmFile = mainform->alarmDir + name;
        const QString textFile = mainform->alarmTekster + name;
        // For example, "2026-03-07-09-05.txt" without ".txt", split at the dashes, gives 2026, 03,
        // 07, 09, 05, the first five lines of the file.
        const QStringList parts = name.chopped(4).split('-');
        // Eleven lines in all: the five name parts, the kind, sound index 2, the repetitions as
        // typed, the title ("Ingen overskrift" when left empty), the text file path and the alarm
        // file path.
        const QStringList expected = parts + QStringList{QString::number(kind), "2", fields[5], title, textFile, alarmFile};
        QCOMPARE(TextFile::read(alarmFile).value(), expected);
        // The last line is the alarm path in the form QFile::encodeName gives, followed by CRLF.
        QVERIFY(readFile(alarmFile).endsWith(QFile::encodeName(alarmFile) + "\r\n"));
        QTextDocument text;
        QVERIFY(RichText::load(&text, textFile));
        QCOMPARE(text.toPlainText(), QString("Vand"));
        QCOMPARE(alarmFolders(), QStringList({name, name}));

        // Read back as an alarm record.
        TAlarmRecord r;
        // loadAlarm parses the same file into a record. Its string fields must equal the name
        // parts, and its numbers the values written.
        QVERIFY(mainform->loadAlarm(alarmFile, r));
        QCOMPARE(QStringList({r.aarS, r.maanedS, r.dagS, r.timeS, r.minutS}), parts);
        QCOMPARE(r.alarmtype, kind);
        QCOMPARE(r.alarmfil, 2);
        QCOMPARE(r.gentagelse, fields[5].toInt());
        QCOMPARE(r.overskrift, title);
        QCOMPARE(r.filnavn, alarmFile);
        QCOMPARE(r.tekstfilnavn, textFile);
    }

    void existingAlarm_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Ja") << int(Svar::Ja) << true;
        QTest::newRow("Nej") << int(Svar::Nej) << false;
        QTest::newRow("close box") << int(Svar::Luk) << false;
    }
    void existingAlarm()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        CreateForms();
        // The first save uses minute "5" and the second "05". Both give 18-05, so the second save
        // finds the alarm already there.
        fillAlarm(1, "2026", "12", "24", "18", "5", "1", "Første");
        egenskabsform->gemAlarm();
        const QString name = "2026-12-24-18-05.txt";
        const QByteArray firstAlarm = readFile(mainform->alarmDir + name);
        const QByteArray firstText = readFile(mainform->alarmTekster + name);

        fillAlarm(1, "2026", "12", "24", "18", "05", "4", "Anden");
        egenskabsform->alarmMemoNy->setPlainText("Kaffe");
        QStringList asked;
        // The answer is set for the next question, whose lines are recorded in asked.
        answerNextQuestion(Svar(answer), &asked);
        egenskabsform->gemAlarm();
        // The question names both files with a ".." prefix, after an empty line.
        QCOMPARE(asked, QStringList({"Alarmen eksisterer allerede.", "Skal filerne overskrives?", "",
                                     "..Alarmer/" + name, "..Alarmtekster/" + name}));
        if (replaced) {
            QCOMPARE(TextFile::read(mainform->alarmDir + name).value().at(8), QString("Anden"));
            QTextDocument text;
            QVERIFY(RichText::load(&text, mainform->alarmTekster + name));
            QCOMPARE(text.toPlainText(), QString("Kaffe"));
        } else {
            // "Nej" and closing the box both leave the two files byte for byte.
            QCOMPARE(readFile(mainform->alarmDir + name), firstAlarm);
            QCOMPARE(readFile(mainform->alarmTekster + name), firstText);
        }
    }

    void failedWriteLeavesNoAlarmWithoutText_data()
    {
        QTest::addColumn<bool>("textFolderBroken");
        QTest::addColumn<QString>("inMessage");
        QTest::newRow("text folder") << true << "Alarmtekster";
        QTest::newRow("alarm folder") << false << "Alarmer";
    }
    void failedWriteLeavesNoAlarmWithoutText()
    {
        QFETCH(bool, textFolderBroken);
        QFETCH(QString, inMessage);
        CreateForms();
        // A file where the folder should be: nothing can be written into it.
        QString folder = textFolderBroken ? mainform->alarmTekster : mainform->alarmDir;
        // The folder paths end with a separator. Chopping it lets the plain file take the folder's
        // own name.
        folder.chop(1);
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(writeFile(folder, "x"));
        fillAlarm(0, "", "", "", "6", "45", "1");
        MessageRecorder recorder;
        egenskabsform->gemAlarm();
        QCOMPARE(recorder.messages.size(), 1);
        // One message, naming the folder that could not be written.
        QVERIFY2(recorder.messages.at(0).contains(inMessage), qPrintable(recorder.messages.at(0)));
        // Neither file remains, whichever folder failed, so no alarm is left without its text and
        // no text without its alarm.
        QVERIFY(!QFileInfo::exists(mainform->alarmDir + "0000-00-00-06-45.txt"));
        QVERIFY(!QFileInfo::exists(mainform->alarmTekster + "0000-00-00-06-45.txt"));
    }

    // A full disk (a file-size limit below the files' sizes): "Gem" reports
    // the failure and leaves no empty file, and an alarm being replaced
    // keeps both its files byte for byte.
    void fullDiskSavesNothing_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new alarm") << false;
        QTest::newRow("replacing an alarm") << true;
    }
    void fullDiskSavesNothing()
    {
        QFETCH(bool, existing);
        CreateForms();
        const QString name = "0000-00-00-06-45.txt";
        if (existing) {
            fillAlarm(0, "", "", "", "6", "45", "1", "Gammel");
            egenskabsform->gemAlarm();
        }
        // Taken before the failing save. For a new alarm neither file exists at this point.
        const QStringList folders = alarmFolders();
        const QByteArray oldAlarm = readFile(mainform->alarmDir + name);
        const QByteArray oldText = readFile(mainform->alarmTekster + name);
        fillAlarm(0, "", "", "", "6", "45", "2", "Ny");
        egenskabsform->alarmMemoNy->setPlainText("Kaffe");
        // The save runs through inChildWithFileSizeLimit with a limit of 4. The lambda's result
        // comes back wrapped in std::optional, and it must be present and true.
        const auto reported = inChildWithFileSizeLimit(4, [existing] {
            if (existing)
                answerNextQuestion(Svar::Ja);
            MessageRecorder recorder;
            egenskabsform->gemAlarm();
            // True only for exactly one message containing "kunne ikke gemmes".
            return recorder.messages.size() == 1 && recorder.messages.at(0).contains("kunne ikke gemmes");
        });
        QCOMPARE(reported, std::optional<bool>(true));
        // After the failure, the folder listing and both files must equal the snapshot.
        QCOMPARE(alarmFolders(), folders);
        QCOMPARE(readFile(mainform->alarmDir + name), oldAlarm);
        QCOMPARE(readFile(mainform->alarmTekster + name), oldText);
    }

    // "Ja" to overwrite, and then the alarm file cannot be written (a folder
    // stands where it goes): the old message is put back, so the old alarm
    // keeps its own text.
    void failedOverwriteKeepsTheOldText()
    {
        CreateForms();
        const QString name = "2026-12-24-18-05.txt";
        // A folder at the alarm file's path makes writing the alarm fail after "Ja".
        QVERIFY(QDir().mkpath(mainform->alarmDir + name));
        QVERIFY(writeFile(mainform->alarmTekster + name, "Den gamle tekst"));
        fillAlarm(1, "2026", "12", "24", "18", "05", "4", "Anden");
        egenskabsform->alarmMemoNy->setPlainText("Kaffe");
        MessageRecorder recorder;
        answerNextQuestion(Svar::Ja);
        egenskabsform->gemAlarm();
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY2(recorder.messages.at(0).contains(name), qPrintable(recorder.messages.at(0)));
        QCOMPARE(readFile(mainform->alarmTekster + name), QByteArray("Den gamle tekst"));
        QVERIFY(QFileInfo(mainform->alarmDir + name).isDir());
        // Hidden files are listed too, so any temporary file left in the text folder would show.
        // Only the alarm's text file may be there.
        QCOMPARE(QDir(mainform->alarmTekster).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // --- Reading the alarm files ---

    void allAlarms()
    {
        CreateForms();
        const QString dir = mainform->alarmDir;
        const auto lines = [](const QByteArray &title, const QByteArray &tail) {
            // Year, month, day, hour, minute, kind 1, sound 3, repetitions 2, then the title and
            // the given tail of path lines.
            return "2026\r\n12\r\n24\r\n18\r\n05\r\n1\r\n3\r\n2\r\n" + title + "\r\n" + tail;
        };
        // Windows-1252, as the program writes it.
        QVERIFY(writeFile(dir + "2026-12-24-18-05.txt", lines("M\xF8" "de p\xE5 v\xE6rftet", "/a\r\n/b\r\n")));
        // Lines 10 and 11 pointing anywhere are not taken over.
        QVERIFY(writeFile(dir + "0000-00-00-07-30.txt",
                          "0000\r\n00\r\n00\r\n07\r\n30\r\n0\r\n0\r\n1\r\n" + QByteArray(40, 'x')
                              + "\r\n/etc/passwd\r\n/etc/hosts\r\nextra line\r\n"));
        // Only one path line, ten lines in all, so this file is skipped.
        QVERIFY(writeFile(dir + "2026-01-01-10-00.txt", lines("Ti linier", "/a\r\n")));
        // "lyd" stands where the sound number belongs, so this file is skipped.
        QVERIFY(writeFile(dir + "2026-01-02-10-00.txt", "2026\r\n01\r\n02\r\n10\r\n00\r\n1\r\nlyd\r\n2\r\nx\r\n/a\r\n/b\r\n"));
        // A folder with a .txt name is skipped.
        QVERIFY(QDir().mkpath(dir + "mappe.txt"));

        egenskabsform->hentAlleAlarmer();
        // indexX is the index of the last record read. Two records give 1, with the daily alarm
        // first.
        QCOMPARE(egenskabsform->indexX, 1);
        const TAlarmRecord &daily = egenskabsform->alarmX.at(0);
        QCOMPARE(daily.aar, 0);
        QCOMPARE(daily.time, 7);
        QCOMPARE(daily.minut, 30);
        QCOMPARE(daily.overskrift, QString(36, 'x'));
        QCOMPARE(daily.filnavn, dir + "0000-00-00-07-30.txt");
        QCOMPARE(daily.tekstfilnavn, mainform->alarmTekster + "0000-00-00-07-30.txt");
        const TAlarmRecord &dated = egenskabsform->alarmX.at(1);
        QCOMPARE(dated.overskrift, QString("Møde på værftet"));
        QCOMPARE(dated.aar, 2026);
        QCOMPARE(dated.maanedS, QString("12"));
        QCOMPARE(dated.gentagelse, 2);
        QCOMPARE(dated.alarmfil, 3);

        // Read again after one is gone: the table shrinks in its valid part.
        QVERIFY(QFile::remove(dir + "0000-00-00-07-30.txt"));
        egenskabsform->hentAlleAlarmer();
        // Only the dated alarm is left. It moves to index 0, and indexX drops to 0.
        QCOMPARE(egenskabsform->indexX, 0);
        QCOMPARE(egenskabsform->alarmX.at(0).overskrift, QString("Møde på værftet"));
    }

    void alarmPathsStayInTheFolders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "2026-12-24-18-05.txt" << true;
        // ".." alone, names holding either kind of slash, and the empty name are all refused.
        QTest::newRow("up") << ".." << false;
        QTest::newRow("slash") << "../x.txt" << false;
        QTest::newRow("backslash") << "..\\x.txt" << false;
        QTest::newRow("empty") << "" << false;
    }
    void alarmPathsStayInTheFolders()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        CreateForms();
        // The result is empty for a refused name. When it is present, both paths are the folder
        // followed by the name.
        const auto stier = mainform->alarmStier(name);
        QCOMPARE(bool(stier), accepted);
        if (stier) {
            QCOMPARE(stier->filnavn, mainform->alarmDir + name);
            QCOMPARE(stier->tekstfilnavn, mainform->alarmTekster + name);
        }
    }
};

KRONU_TEST_MAIN(TestEgenskabsform)
#include "tst_egenskabsformUnit.moc"
