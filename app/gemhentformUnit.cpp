#include "gemhentformUnit.h"

Tgemhentform *gemhentform = nullptr;

Tgemhentform::Tgemhentform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}

