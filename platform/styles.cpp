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
    const char *file;
};

const QString windowsName = QStringLiteral("Windows");

// The styles the program carries, in the order the style list shows them.
const std::array<Style, 8> styles{{
    {"Aqua Light Slate", ":/styles/aqua-light-slate.qss"},
    {"Coral", ":/styles/coral.qss"},
    {"Diamond", ":/styles/diamond.qss"},
    {"Emerald Light Slate", ":/styles/emerald-light-slate.qss"},
    {"Iceberg Classico", ":/styles/iceberg-classico.qss"},
    {"Sky", ":/styles/sky.qss"},
    {"Smokey Quartz Kamri", ":/styles/smokey-quartz-kamri.qss"},
    {"Sterling", ":/styles/sterling.qss"},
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
    QFile file(QLatin1String(style->file));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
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
