#include "egenskabsformUnit.h"

Tegenskabsform *egenskabsform = nullptr;

Tegenskabsform::Tegenskabsform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}

void Tegenskabsform::hentUrDesign(const QString &)
{
    // Design files are not read yet.
}

bool Tegenskabsform::gemUrDesign(const QString &)
{
    // Design files are not written yet.
    return true;
}

void Tegenskabsform::preDef(int)
{
    // The predefined designs are not there yet.
}

void Tegenskabsform::setMappe(bool)
{
    // The calendar page is not there yet.
}

bool Tegenskabsform::optGem(QString *)
{
    // The settings file is not written yet.
    return true;
}
