#include "alarmUnit.h"

#include "main.h"

#include "platform/windowgeometry.h"

Talarmform *alarmform = nullptr;

Talarmform::Talarmform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    FormCreate();
}

void Talarmform::FormCreate()
{
    optFilnavn = mainform->optDir + QStringLiteral("/alarmform.txt");
    hentOpt();
}

void Talarmform::hentOpt()
{
    if (const auto v = WindowGeometry::readIntegers(optFilnavn, 4))
        WindowGeometry::setFrame(this, QRect(v->at(1), v->at(0), v->at(2), v->at(3)));
    else
        WindowGeometry::centreOnFirstShow(this);
}

bool Talarmform::gemOpt(QString *error)
{
    const QRect r = WindowGeometry::frame(this);
    return WindowGeometry::writeIntegers(optFilnavn, {r.top(), r.left(), r.width(), r.height()}, error);
}
