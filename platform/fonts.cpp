#include "fonts.h"

#include <QHash>

namespace Fonts {

QString family(const QString &name)
{
    static const QHash<QString, QString> standIns = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
    };
    return standIns.value(name.toLower(), name);
}

QFont pixelFont(const QString &name, int pixelHeight)
{
    // The font keeps the name the user chose, with the stand-in behind it,
    // so that whatever stores the font's family stores the chosen name.
    QFont font(name);
    if (family(name) != name)
        font.setFamilies({name, family(name)});
    font.setPixelSize(qMax(1, pixelHeight));
    return font;
}

} // namespace Fonts
