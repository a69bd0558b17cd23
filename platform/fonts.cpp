#include "fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace Fonts {

QString familyName(const QString &name)
{
    // Most names carry none: those are passed on at once.
    if (!name.trimmed().endsWith(u']'))
        return name;
    static const QRegularExpression foundry(QStringLiteral("^(.*\\S)\\s*\\[[^\\[\\]]*\\]\\s*$"));
    const QRegularExpressionMatch m = foundry.match(name);
    return m.hasMatch() ? m.captured(1) : name;
}

QStringList families()
{
    QStringList list;
    QSet<QString> seen;
    const QStringList installed = QFontDatabase::families();
    for (const QString &f : installed) {
        if (QFontDatabase::isPrivateFamily(f))
            continue;
        const QString family = familyName(f);
        if (!seen.contains(family.toCaseFolded())) {
            seen.insert(family.toCaseFolded());
            list.append(family);
        }
    }
    return list;
}

QString family(const QString &name)
{
    static const QHash<QString, QString> standIns = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
    };
    const QString family = familyName(name);
    return standIns.value(family.toLower(), family);
}

QFont pixelFont(const QString &name, int pixelHeight)
{
    // The font keeps the name the user chose, with the stand-in behind it,
    // so that whatever stores the font's family stores the chosen name.
    const QString chosen = familyName(name);
    QFont font(chosen);
    if (family(chosen) != chosen)
        font.setFamilies({chosen, family(chosen)});
    font.setPixelSize(qMax(1, pixelHeight));
    return font;
}

} // namespace Fonts
