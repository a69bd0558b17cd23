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
    QFont font(family(name));
    font.setPixelSize(qMax(1, pixelHeight));
    return font;
}

} // namespace Fonts
