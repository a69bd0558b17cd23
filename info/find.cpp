#include "find.h"

Teditform *editform = nullptr;

Teditform::Teditform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}

