#include "styles.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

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
// The colours of the style in force by their names in its palette file;
// empty for "Windows".
QHash<QString, QString> currentColors;

const Style *find(const QString &name)
{
    for (const Style &s : styles)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// The named values of a style's palette file: lines of a name and a value,
// "#" starting a comment.
QHash<QString, QString> paletteOf(const Style &style)
{
    QFile file(QLatin1String(style.palette));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, QString> values;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        const QStringList parts = line.simplified().split(u' ');
        if (parts.size() == 2 && !parts[0].startsWith(u'#'))
            values.insert(parts[0], parts[1]);
    }
    return values;
}

// Draws a picture of the program's own, in the colour the style in force
// gives text in the picture's state, whenever it is wanted.
class TextPictureEngine : public QIconEngine
{
public:
    explicit TextPictureEngine(std::function<void(QPainter &)> draw) : m_draw(std::move(draw)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const QColor ink = mode == QIcon::Disabled ? color(QPalette::Disabled, QPalette::WindowText)
                           : mode == QIcon::Selected ? color(QPalette::Active, QPalette::HighlightedText)
                                                     : color(QPalette::Active, QPalette::WindowText);
        painter->save();
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        painter->setPen(ink);
        painter->setBrush(Qt::NoBrush);
        m_draw(*painter);
        painter->restore();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, pixmap.rect(), mode, state);
        return pixmap;
    }
    QString key() const override { return QStringLiteral("KronuTextPicture"); }
    QIconEngine *clone() const override { return new TextPictureEngine(*this); }

private:
    std::function<void(QPainter &)> m_draw;
};

// Makes the sheet the application's. A change of sheet gives each widget
// back the font it had when a sheet first polished it, so a font the
// program set since (the user's choice for a text) would be lost; the
// sheets set no font, so every widget keeps the font it has.
void applySheet(const QString &text)
{
    QList<std::pair<QPointer<QWidget>, QFont>> fonts;
    for (QWidget *w : QApplication::allWidgets())
        if (w->testAttribute(Qt::WA_SetFont))
            fonts.append({w, w->font()});
    qApp->setStyleSheet(text);
    for (const auto &[w, font] : std::as_const(fonts))
        if (w && w->font() != font)
            w->setFont(font);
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
    const QHash<QString, QString> colors = paletteOf(*style);
    if (!templateFile.open(QIODevice::ReadOnly) || colors.isEmpty())
        return {};
    // Every style is the one style sheet coloured by its palette, each
    // name of the palette standing as @name@ in the sheet.
    QString text = QString::fromUtf8(templateFile.readAll());
    for (auto it = colors.begin(); it != colors.end(); ++it)
        text.replace(u'@' + it.key() + u'@', it.value());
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
    currentName = canonical;
    currentColors = style ? paletteOf(*style) : QHash<QString, QString>();
    if (qApp)
        applySheet(text);
    return true;
}

QColor color(QPalette::ColorGroup group, QPalette::ColorRole role)
{
    if (currentColors.isEmpty())
        return QApplication::palette().color(group, role);
    if (group == QPalette::Disabled)
        return QColor(currentColors.value(QStringLiteral("disabledText")));
    switch (role) {
    case QPalette::ButtonText:
        return QColor(currentColors.value(QStringLiteral("buttonText")));
    case QPalette::HighlightedText:
        return QColor(currentColors.value(QStringLiteral("selectionText")));
    default:
        return QColor(currentColors.value(QStringLiteral("text")));
    }
}

QIcon textPicture(std::function<void(QPainter &)> draw)
{
    return QIcon(new TextPictureEngine(std::move(draw)));
}

} // namespace Styles
