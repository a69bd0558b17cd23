#pragma once

#include "ui_tekstformUnit.h"

#include <QWidget>

class QAction;
class QTextDocument;

// The document viewer: one calendar document of the date chosen on the
// properties window's page "Kalender", read-only, with buttons to the
// first, previous, next and last document of that date. At a user's first
// start it shows the welcome document.
class Ttekstform : public QWidget, public Ui::Ttekstform
{
    Q_OBJECT

public:
    explicit Ttekstform(QWidget *parent = nullptr);

    // The viewer's own indent, given to each document it shows: the first
    // line of every paragraph 6 points (8 pixels) in, its later lines
    // keeping their place relative to it, and a bulleted paragraph further
    // in where its whole bullet needs the room. Only what the window shows
    // changes.
    static void indryk(QTextDocument *document);

    // Writes the window geometry file; false with a Danish message on failure.
    bool gemOpt(QString *error = nullptr);
    // The lines gemOpt writes.
    QStringList optLinier() const;
    // The window geometry file that gemOpt writes.
    const QString &OptFilnavn() const { return optFilnavn; }

    // Position of the shown document in the calendar page's document list,
    // -1 for none, and the number of documents of the date.
    int loadIndex = -1;
    int antal = 0;

    // Loads the document at loadIndex of the calendar page's list. While
    // the window is hidden the file is read when it is next shown; the
    // caption and the list's selection follow at once.
    void loadInfoTekst();
    // The calendar page has chosen: the date's text, its number of
    // documents and the one to show (-1: none); loads it.
    void visDokumenter(const QString &dato, int antalDokumenter, int index);
    // The calendar page removed entry `index` from its list: the count
    // follows the list. When that was the shown document, the window shows
    // the entry now at its place, else the last one, else that the date has
    // none; otherwise it keeps its document.
    void dokumentFjernet(int index);

    // First, previous, next and last document.
    QAction *Action1;
    QAction *Action2;
    QAction *Action3;
    QAction *Action4;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void hentOpt();
    void lukKnapClick();
    // The actions' enabled states after a change of position or count.
    void opdaterHandlinger();
    // Reads a rich-text file into the window, indented and from the top;
    // else the window is empty, with the read message for a file that is
    // there.
    bool visFil(const QString &path);

    QString optFilnavn;
    // The document to read when the window is next shown; empty for none.
    QString m_venter;
};

extern Ttekstform *tekstform;
