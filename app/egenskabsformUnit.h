#pragma once

#include "ui_egenskabsformUnit.h"

#include "main.h"
#include "urdesign.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QWidget>

#include <optional>

class QAction;
class QComboBox;
class TAlmenX;
class TKalenderside;
class QTextEdit;
class TFormatPanel;
class TRichEditActions;
class TUrSide;

// The properties window: clock design, countdown, alarms, calendar and
// settings. Its settings file is read when it is made and written when the
// main window closes.
class Tegenskabsform : public QWidget, public Ui::Tegenskabsform
{
    Q_OBJECT

public:
    explicit Tegenskabsform(QWidget *parent = nullptr);

    // Applies a clock design file to the clock and the main window; false,
    // with nothing changed, when the file is missing or no design.
    bool hentUrDesign(const QString &filnavn);
    // Writes the current clock design and window state to the file.
    bool gemUrDesign(const QString &filnavn);
    // Applies predefined design number n.
    void preDef(int n);
    // Writes the settings file; false with a Danish message on failure.
    bool optGem(QString *error = nullptr);
    // The lines optGem writes.
    QStringList optLinier() const;
    // The lines gemUrDesign writes: the clock's design as it is now.
    QStringList urDesignLinier() const;

    // The application's hint of the moment into the status bar.
    void HintInfo();
    // A text of a page's own into the status bar; empty clears it.
    void HintInfoShow(const QString &S);

    // Fills the style list with the styles' names and selects designName.
    void loadDesign();
    // Makes the style selected in the style list current.
    void newDesign();

    // Saves the alarm of the page "Ny alarm": checks the fields, asks
    // before an existing alarm is replaced, then writes the alarm text file
    // and the alarm file. A wrong field or a failed write shows its
    // message, and nothing more is written.
    void gemAlarm();
    // Reads every alarm file of the alarm folder into alarmX and lists them.
    void hentAlleAlarmer();
    // Lists the main window's table of today's alarms in the alarm list.
    void loadDagensAlarmer();

    // Plays entry `index` of the sound list `antal` times: blocking, until
    // the last play has ended, or in the background, where it is heard once
    // (each play cuts off the one before). Entry 0 ("Ingen alarmlyd"), an
    // index outside the list and a negative count play nothing; a count of 0
    // plays once. A sound file that is gone plays the default sound instead.
    void playAlarm(int index, int antal, bool asynkron);
    // The sound file of entry `index` of the sound list, by its real name;
    // empty for "Ingen alarmlyd" and outside the list.
    QString lydSti(int index) const;

    // Name of the current visual style.
    QString designName;
    // The countdown sound (index in the sound list) and how many times it plays.
    int alarmIndex = 0;
    int alarmAntal = 0;
    // The sound the page "Ny alarm" offers.
    int alarmLydIndex = 0;
    // No settings file existed when the window was made: the user's first start.
    bool firstOpstart = false;

    // Every stored alarm, positions 0 to indexX (-1: none).
    QList<TAlarmRecord> alarmX;
    int indexX = -1;

    // --- The pages "Alarmer" and "Ny alarm" and the format tools ---

    // The format tools of the alarm message and the editing actions that
    // both rich-text editors share.
    TFormatPanel *alarmPanel = nullptr;
    // The calendar document's twin.
    TFormatPanel *kalenderPanel = nullptr;
    TRichEditActions *redigering = nullptr;
    // Heading and body text for the alarm message (Ctrl+Alt+O, Ctrl+Alt+T).
    QAction *aOverskrift = nullptr;
    QAction *aTekst = nullptr;
    // The calendar document's twins, without shortcuts.
    QAction *aOverskriftK = nullptr;
    QAction *aTekstK = nullptr;
    // The alarm kinds' pictures in the alarm list, for kinds 0, 1 and 2.
    static QIcon alarmIkon(int alarmtype);

    // --- end of the alarm pages ---

    // --- The page "Kalender" ---

    // The utility component, in Danish.
    TAlmenX *Pf;
    // The calendar page: the date, its folder and its documents.
    TKalenderside *kalenderside;
    // Computes the date folder from the calendar's date and lists its
    // documents, without creating the folder; sHint: into the status line.
    void setMappe(bool sHint);
    // The document list from the date folder, then loadTekst.
    void loadRtfFiler();
    // Chooses the document viewer's document from the list and has it load.
    void loadTekst();
    // The date folder of the calendar's date; empty before setMappe.
    QString Mappe() const;
    // The document last saved or opened in the calendar's editor.
    QString Filnavn() const;

    // --- end of the page "Kalender" ---

    // --- Clock design page ("Ur"): the page's own class does the work ---

    TUrSide *urSide = nullptr;
    // One design into the editor, the clock and the main window.
    void setEgenskaber(const UrFarver &farver, const UrDimensioner &dimensioner);
    // Fills the colour rows from the clock's colours.
    void showColors();
    // Sets the dimension fields to the clock's dimensions.
    void showDimensioner();
    // The dimension fields onto the clock.
    void setNyeDimensioner();
    // The colour of the row "Baggrundsfarve" onto the clock again.
    void farveEdit1Change();
    // Colour texts (see Farvetekst).
    QString GetColor(TColor farve) const;
    TColor GetFarve(const QString &tekst) const;
    QString Get16Tal(const QString &tekst) const;
    // One colour edit read into its selector; a selector's tool applied.
    TColor farveEdit(QLineEdit *edit, TColorSelector *selector);
    TColor farveBox(QLineEdit *edit, TColorSelector *selector, int index);

    // --- end of the clock design page ---

    // --- Countdown and stopwatch page ("Nedtællingsalarm") ---

    // Puts the title and text given at the last "Start alarm" into the
    // alarm window, so that the countdown's end shows them even after
    // another alarm has used the window meanwhile.
    void visNedtaellingsTekst();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void optHent();
    void designBoxChange();
    void previewKnapClick();

    // The sound list, the volume and the number of plays.
    void lydBarChange();
    void lydfilBoxClick();
    void lydfilBoxDblClick();
    void antalEditChange();

    // --- Countdown and stopwatch page ("Nedtællingsalarm") ---
    void alarmKnapClick();
    void suStartKnapClick();
    void suStopKnapClick();
    void sbNaCNClick();
    void sbNaLCClick();
    void sbNaAClick();
    void sbNa10Click();
    void sbNa11Click();
    void sbNa12Click();
    void sbNa14Click();
    void lavNedtaellingsside();
    // The countdown text's font: a new name or a new size.
    void setAlarmMemoFont(const QString &name, int size);
    // What "Start alarm" gave the alarm window.
    QString m_alarmTitel;
    QString m_alarmTekst;
    QFont m_alarmFont;
    QColor m_alarmFarve;

    // Work of other pages that the shell calls.
    void loadLydfiler();
    void loadUrDesigns();
    void setLydstyrke(int position);
    void GetFontNames(QComboBox *box);
    void FontFelter(const QString &name);
    void FontFelterK(const QString &name);
    int FontFelterSize(const QString &name, int size);
    int FontFelterSizeK(const QString &name, int size);
    void alarmtypeValgClick();
    void udskrivAlarmer();
    // Another page is shown.
    void egenskabsBogChange(int side);

    // The font of a rich-text editor by the name the user chose and its size
    // in points.
    static void setEditorFont(QTextEdit *editor, const QString &name, int size);

    // --- The pages "Alarmer" and "Ny alarm" and the format tools ---
    void setupAlarmsider();
    void visAlarmer(const QList<TAlarmRecord> &tabel, int sidste);
    void visVisning(bool alle);
    void sbUdskrivAlleClick();
    void sbUdskrivAktiveClick();
    void sbRedigerValgteClick();
    void sbSletValgteClick();
    // The position in alarmX of the alarm chosen in the list; -1 for none.
    int valgtAlarm() const;
    void udskrivDato();
    void udskrivKlokken();
    void EditYearChange();
    void EditMonthChange();
    void EditDayChange();
    void EditTimeChange();
    void EditMinutChange();
    void EditGentagelseChange();
    void EditOverskriftChange();
    void alarmMemoNyChange();
    void cbLydfilerChange();
    void sbDagsDatoClick();
    void sbSide4PlayClick();
    void sbNyAlarmClick();
    void sbGemAlarmClick();
    QString OldFontSizname;
    QString OldFontSiznameK;
    // --- end of the alarm pages ---

    bool opstart = true;
    // The whole size the settings file holds for the window, written back
    // while the window has not shown its frame in this run.
    std::optional<QSize> gemtStoerrelse;
    int alarmLydGentagelse = 0;
    QString fontNameDoc;
    int fontSizeDoc = 10;
    QString fontNameDocK;
    int fontSizeDocK = 10;
    QString OldFontname;
    QString OldFontnameK;
};

extern Tegenskabsform *egenskabsform;
