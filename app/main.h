#pragma once

#include "ui_main.h"

#include <QWidget>

class QMenu;

// The main window: the analog clock, the folder and file names every other
// window builds its paths from, and the program's start and end.
class Tmainform : public QWidget, public Ui::Tmainform
{
    Q_OBJECT

public:
    explicit Tmainform(QWidget *parent = nullptr);
    ~Tmainform() override;

    // Folders and files, fixed when the window is made. Folders that end in
    // "/" are meant to have a file name appended.
    QString ProgramDir;
    QString strukturDir;
    QString optDir;
    QString brugerKalenderMappe;
    QString alarmDir;
    QString alarmTekster;
    QString GemHentDir;
    QString filnavnOpt;
    QString filnavnLook;
    QString filnavnDesign;
    QString LydDir;

    // The window stays square while the analog clock shows.
    bool rundtUr = false;
    // Client height of the analog clock, restored when it comes back.
    int oldHeight = 0;

    QMenu *PopupMenu;

    void SetDefaultColors();
    void SetDefaultDimensioner();
    // True: frameless and see-through; False: framed and opaque.
    void SetTransparent(bool gennemsigtig);
    bool Gennemsigtig() const { return m_gennemsigtig; }

    // Builds today's alarm table.
    void hentAlarmer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    bool FormClose();
    void aLukExecute();
    void aFormExecute();

    bool opstart = false;
    bool m_gennemsigtig = false;
    // A save failed at the last attempt to close: the next close ends the
    // program whatever happens.
    bool m_closeFailedOnce = false;
};

extern Tmainform *mainform;
