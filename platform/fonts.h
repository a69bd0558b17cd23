#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace Fonts {

// The family a font name names: the name without the foundry that Qt's
// font list adds in brackets to a family installed from more than one
// ("C059 [urw]" and "C059 [UKWN]" are "C059"). Documents and settings name
// fonts by family only; a name saved with a foundry still finds its font.
QString familyName(const QString &name);

// The installed families a user can choose from, each once by its family
// name, in the order of Qt's font list; the system's private families are
// left out.
QStringList families();

// The family Linux draws a font name with: the Liberation fonts stand in for
// Arial, Courier New and Times New Roman; other names go to fontconfig as
// they are, by their family name. The name the user chose is kept wherever
// it is stored.
QString family(const QString &name);

// A font of the given name with its character height in pixels (the
// negative height of a font record). Its family is the name as given, by
// its family name; the stand-in draws it where the name itself is not
// installed.
QFont pixelFont(const QString &name, int pixelHeight);

} // namespace Fonts
