#include "information.h"

Tinfoform *infoform = nullptr;

Tinfoform::Tinfoform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}

bool Tinfoform::gemOpt(QString *)
{
    // The window keeps no geometry file yet.
    return true;
}

bool Tinfoform::goToInfo(const QString &)
{
    // The help book is not shown yet.
    return false;
}
