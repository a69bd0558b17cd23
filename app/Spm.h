#pragma once

#include "ui_Spm.h"

#include <QDialog>

// The yes/no question dialog with its fixed questions.
class TspmForm : public QDialog, public Ui::TspmForm
{
    Q_OBJECT

public:
    explicit TspmForm(QWidget *parent = nullptr);
};

extern TspmForm *spmForm;
