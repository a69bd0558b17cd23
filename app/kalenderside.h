#pragma once

// The properties window's page "Kalender": the calendar and its date
// folders, and the calendar documents of the chosen date.

#include <QObject>
#include <QString>

class QAction;
class Tegenskabsform;

// The page "Kalender". A date folder is one folder per date under the
// user's calendar folder: the year, the month in two digits with its Danish
// name, the day in two digits with its Danish weekday. Its rich-text
// documents are listed under the calendar; the document list decides which
// document the document viewer shows. The page works on the window's
// widgets, made from the window's one form.
class TKalenderside : public QObject
{
    Q_OBJECT

public:
    explicit TKalenderside(Tegenskabsform *form);

    // Full path of the date folder of the calendar's date, without a
    // trailing slash; empty until setMappe first runs.
    QString Mappe;
    // Full path of the document last saved or opened in the editor; "Nyt"
    // empties it.
    QString Filnavn;

    // Computes Mappe from the calendar's date and lists its documents; the
    // folder is never created here. sHint: the status line shows Mappe.
    void setMappe(bool sHint);
    // Fills the document list from the date folder, then loadTekst.
    void loadRtfFiler();
    // Chooses the viewer's document from the list, by the start-up option,
    // and has the viewer load it (shown or not).
    void loadTekst();
    // The properties window's first showing: today's date on the date
    // button, in the calendar and in the three edits.
    void visIdag();

    // The calendar's date as the standard name and date label: dd-MM-yyyy.
    QString datoTekst() const;

    // The document list, for the viewer: how many entries, the name of
    // one, its file's full path, and making one the selected entry.
    int antalDokumenter() const;
    QString dokumentNavn(int index) const;
    QString dokumentSti(int index) const;
    void vaelgDokument(int index);

    // Saving, and removing the selected document, as the buttons do.
    void aGemRtfExecute();
    void aSletRtfExecute();

    QAction *aGemRtf;
    QAction *aSletRtf;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString makeMonth(int month) const;
    QString makeDay(int day) const;

    void kalenderChange();
    void kalenderClick();
    void mNextClick();
    void mPrevClick();
    void yNextClick();
    void yPrevClick();
    void datoLabelClick();
    void opdaterKnapClick();
    void NyMappeKnapClick();
    // The calendar's day, month and year into the three edits.
    void visDato();

    void kDagbogKnapClick();
    void kDatoKnapClick();
    void kDagbogDatoKnapClick();
    // A standard name into the name edit, or after the name typed there,
    // when the name stays within what can be typed.
    void tilfoejNavn(const QString &standard);
    void kTekstChange();
    void NyKnapKClick();
    void visKnapClick();
    void dokuBoxDblClick();
    void dokuBoxKeyPress(QChar key);
    // May the editor's text be replaced? Asks when it holds unsaved changes.
    bool maaErstatte();
    // Binds "Gem" to the editor's document.
    void foelgDokument();
    bool sletFil(const QString &path, bool papirkurv);

    Tegenskabsform *f;
};
