#pragma once

#include "ui_Spm.h"

#include <QDialog>
#include <QStringList>

// The results of the question dialog shown modally.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

// The yes/no question dialog. A caller writes a question into the memo
// `info`, either one of the fixed questions of setSpm or lines of its own,
// then shows the dialog modally: "Ja" gives mrOk, "Nej" and the close box
// give mrCancel. Escape does nothing; "Ja" has the focus when it opens.
class TspmForm : public QDialog, public Ui::TspmForm
{
    Q_OBJECT

public:
    explicit TspmForm(QWidget *parent = nullptr);

    // Empties the memo and writes one of the fixed questions: 0 a clock
    // design file exists, 1 a file exists, 2 unsaved text would be lost.
    // fName is a file path; the question names it without folder and
    // extension. Any other type leaves the memo empty.
    void setSpm(const QString &fName, int spmType);

    // The memo's lines; replacing them is how a caller asks its own question.
    QStringList Lines() const;
    void SetLines(const QStringList &lines);

    // Shows the dialog modally and waits for the answer.
    TModalResult ShowModal();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

extern TspmForm *spmForm;
