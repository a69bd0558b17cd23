#pragma once

#include "ui_gemhentformUnit.h"

#include <QDialog>
#include <QString>

// The design chooser: the named clock designs of the folder "GemHent", to
// name one to save or pick one to load, and to delete. Shown modally; a
// confirmation gives the result 1, "Annuller" 2.
class Tgemhentform : public QDialog, private Ui::Tgemhentform
{
    Q_OBJECT

public:
    explicit Tgemhentform(QWidget *parent = nullptr);

    // The mode, set before each showing: 0 save, 1 load.
    int aktion = 0;
    // Set at every close: the design file named in the name edit, or
    // empty when no usable name was given.
    QString filnavn;

    // Refills the list with the names of the folder's designs.
    void loadFiler();

    // For tests: the list, the name edit and the buttons.
    TListBox *liste() const { return filBox; }
    QLineEdit *navnEdit() const { return filEdit; }
    QPushButton *sletKnapper() const { return sletKnap; }
    QPushButton *annullerKnap() const { return Button1; }
    QPushButton *hentKnapper() const { return hentKnap; }
    QPushButton *gemKnapper() const { return gemKnap; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void FormClose();
    void filBoxClick();
    void filBoxDblClick();
    void sletKnapClick();
    // The file of a name typed in the edit; empty for one that would
    // leave the folder.
    QString sti(const QString &navn) const;

    bool opstart = true;
};

extern Tgemhentform *gemhentform;
