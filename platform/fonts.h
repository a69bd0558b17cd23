#pragma once

#include <QFont>
#include <QString>

namespace Fonts {

// The family Linux draws a font name with: the Liberation fonts stand in for
// Arial, Courier New and Times New Roman; other names go to fontconfig as
// they are. The name the user chose is kept wherever it is stored.
QString family(const QString &name);

// A font of the given name with its character height in pixels (the
// negative height of a font record). Its family is the name as given; the
// stand-in draws it where the name itself is not installed.
QFont pixelFont(const QString &name, int pixelHeight);

} // namespace Fonts
