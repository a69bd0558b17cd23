#include "tekstformUnit.h"

#include "main.h"

#include "platform/windowgeometry.h"

Ttekstform *tekstform = nullptr;

Ttekstform::Ttekstform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    FormCreate();
}

void Ttekstform::FormCreate()
{
    optFilnavn = mainform->optDir + QStringLiteral("/tekstform.txt");
    hentOpt();
}

void Ttekstform::hentOpt()
{
    if (const auto v = WindowGeometry::readIntegers(optFilnavn, 4))
        WindowGeometry::setFrame(this, QRect(v->at(1), v->at(0), v->at(2), v->at(3)));
    else
        WindowGeometry::centreOnFirstShow(this);
}

bool Ttekstform::gemOpt(QString *error)
{
    const QRect r = WindowGeometry::frame(this);
    return WindowGeometry::writeIntegers(optFilnavn, {r.top(), r.left(), r.width(), r.height()}, error);
}
