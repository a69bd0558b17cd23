#include "Spm.h"

TspmForm *spmForm = nullptr;

TspmForm::TspmForm(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
}

