#include "styles.h"

#include <QApplication>
#include <QFile>

#include <array>

// The resources live in the platform library; referring to them keeps the
// linker from dropping them.
static void initResources()
{
    Q_INIT_RESOURCE(kronu);
}

namespace Styles {

namespace {

struct Style
{
    const char *name;
    const char *palette;
};

const QString windowsName = QStringLiteral("Windows");

// The styles the program carries, in the order the style list shows them.
const std::array<Style, 8> styles{{
    {"Aqua Light Slate", ":/styles/aqua-light-slate.palette"},
    {"Coral", ":/styles/coral.palette"},
    {"Diamond", ":/styles/diamond.palette"},
    {"Emerald Light Slate", ":/styles/emerald-light-slate.palette"},
    {"Iceberg Classico", ":/styles/iceberg-classico.palette"},
    {"Sky", ":/styles/sky.palette"},
    {"Smokey Quartz Kamri", ":/styles/smokey-quartz-kamri.palette"},
    {"Sterling", ":/styles/sterling.palette"},
}};

QString currentName = windowsName;

const Style *find(const QString &name)
{
    for (const Style &s : styles)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

} // namespace

QStringList names()
{
    QStringList list{windowsName};
    for (const Style &s : styles)
        list.append(QLatin1String(s.name));
    return list;
}

QString current()
{
    return currentName;
}

QString sheet(const QString &name)
{
    if (name.compare(windowsName, Qt::CaseInsensitive) == 0)
        return QStringLiteral("");
    const Style *style = find(name);
    if (!style)
        return {};
    initResources();
    QFile templateFile(QStringLiteral(":/styles/style.qss"));
    QFile paletteFile(QLatin1String(style->palette));
    if (!templateFile.open(QIODevice::ReadOnly) || !paletteFile.open(QIODevice::ReadOnly))
        return {};
    // Every style is the one style sheet coloured by its palette: lines of
    // a name and a value, each name standing as @name@ in the sheet.
    QString text = QString::fromUtf8(templateFile.readAll());
    const QStringList lines = QString::fromUtf8(paletteFile.readAll()).split(u'\n');
    for (const QString &line : lines) {
        const QStringList parts = line.simplified().split(u' ');
        if (parts.size() == 2 && !parts[0].startsWith(u'#'))
            text.replace(u'@' + parts[0] + u'@', parts[1]);
    }
    return text;
}

bool setCurrent(const QString &name, QString *error)
{
    const bool windows = name.compare(windowsName, Qt::CaseInsensitive) == 0;
    const Style *style = windows ? nullptr : find(name);
    if (!windows && !style) {
        if (error)
            *error = QStringLiteral("Stilen \"%1\" findes ikke.").arg(name);
        return false;
    }
    const QString canonical = windows ? windowsName : QLatin1String(style->name);
    if (canonical == currentName)
        return true;
    const QString text = sheet(canonical);
    if (text.isNull()) {
        if (error)
            *error = QStringLiteral("Stilen \"%1\" kunne ikke indlæses.").arg(canonical);
        return false;
    }
    if (qApp)
        qApp->setStyleSheet(text);
    currentName = canonical;
    return true;
}

} // namespace Styles
