#include "styles.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cmath>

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

// The desktop's colours with a selection whose text reads on it: a
// highlight too light for light text is darkened, one too dark for dark
// text lightened, a little more than the least that text wants.
void makeSelectionReadable()
{
    constexpr double wanted = 5.5;
    QPalette palette = QApplication::palette();
    bool changed = false;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        QColor highlight = palette.color(group, QPalette::Highlight);
        const QColor text = palette.color(group, QPalette::HighlightedText);
        const bool lightText = text.lightnessF() > 0.5;
        for (int step = 0; step < 64 && contrast(highlight, text) < wanted; ++step) {
            highlight = lightText ? highlight.darker(105) : highlight.lighter(105);
            changed = true;
        }
        palette.setColor(group, QPalette::Highlight, highlight);
    }
    if (changed)
        QApplication::setPalette(palette);
}

// Makes the sheet the application's. Each polishing under a sheet gives a
// widget back the font it had when a sheet first polished it, so a font the
// program set since (the user's choice for a text) would be lost: at the
// change of sheet, and at the first showing of a widget that the change
// polished unshown (a window made but not yet shown), when the program has
// given it its font in between. The sheets set no font, so every widget
// keeps the font it has: all are polished now, with the sheet, and the
// fonts put back, so that no later polishing undoes a font set after this.
void applySheet(const QString &text)
{
    QList<std::pair<QPointer<QWidget>, QFont>> fonts;
    for (QWidget *w : QApplication::allWidgets())
        if (w->testAttribute(Qt::WA_SetFont))
            fonts.append({w, w->font()});
    qApp->setStyleSheet(text);
    // A window's polishing takes in its children.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->ensurePolished();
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
    if (qApp) {
        makeSelectionReadable();
        applySheet(text);
    }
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

QIcon standardPicture(QStyle::StandardPixmap which)
{
    const auto line = [](QPainter &p, qreal width) {
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen = p.pen();
        pen.setWidthF(width);
        p.setPen(pen);
    };
    const auto filled = [](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(p.pen().color());
    };
    // A sheet with its corner folded, left for more on it.
    const auto sheet = [](QPainter &p) {
        p.drawPolygon(QPolygonF{{3.5, 1.5}, {9.5, 1.5}, {12.5, 4.5}, {12.5, 14.5}, {3.5, 14.5}});
        p.drawPolyline(QPolygonF{{9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}});
    };
    // Rows of a list, each a mark and a line.
    const auto rows = [](QPainter &p, int mark) {
        for (int y : {3, 7, 11}) {
            p.fillRect(1, y, mark, 2, p.pen().color());
            p.fillRect(mark + 3, y, 14 - mark - 2, 2, p.pen().color());
        }
    };
    // A triangle pointing left from x, centred on the middle row.
    const auto pointLeft = [filled](QPainter &p, qreal x, qreal width) {
        filled(p);
        p.drawPolygon(QPolygonF{{x, 8}, {x + width, 3}, {x + width, 13}});
    };
    // The picture mirrored, for the way forward.
    const auto mirrored = [](QPainter &p, const std::function<void(QPainter &)> &draw) {
        p.translate(16, 0);
        p.scale(-1, 1);
        draw(p);
    };
    const auto back = [line, pointLeft](QPainter &p) {
        pointLeft(p, 2, 6);
        line(p, 2);
        p.drawLine(QPointF(7, 8), QPointF(14, 8));
    };
    const auto first = [pointLeft](QPainter &p) {
        p.fillRect(2, 3, 2, 10, p.pen().color());
        pointLeft(p, 5, 8);
    };

    std::function<void(QPainter &)> draw;
    switch (which) {
    case QStyle::SP_MessageBoxInformation:
        draw = [line](QPainter &p) {
            line(p, 1.5);
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            p.fillRect(QRectF(7, 3.5, 2, 2), p.pen().color());
            p.fillRect(QRectF(7, 6.5, 2, 6), p.pen().color());
        };
        break;
    case QStyle::SP_BrowserReload:
        // A ring open at the top right, its arrow turning clockwise.
        draw = [line, filled](QPainter &p) {
            line(p, 1.75);
            p.drawArc(QRectF(3, 4, 10, 10), 90 * 16, 280 * 16);
            filled(p);
            p.drawPolygon(QPolygonF{{12, 4}, {8, 0.5}, {8, 7.5}});
        };
        break;
    case QStyle::SP_MediaPlay:
        draw = [filled](QPainter &p) {
            filled(p);
            p.drawPolygon(QPolygonF{{4, 2}, {13, 8}, {4, 14}});
        };
        break;
    case QStyle::SP_FileIcon:
        draw = sheet;
        break;
    case QStyle::SP_FileDialogContentsView:
        draw = [sheet](QPainter &p) {
            sheet(p);
            for (int y : {7, 9, 11})
                p.drawLine(5, y, 10, y);
        };
        break;
    case QStyle::SP_DialogSaveButton:
        draw = [](QPainter &p) {
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.fillRect(QRectF(4, 2, 8, 4), p.pen().color());
            p.drawRect(QRectF(4.5, 9.5, 7, 5));
        };
        break;
    case QStyle::SP_TrashIcon:
        draw = [](QPainter &p) {
            p.drawLine(QPointF(1.5, 3.5), QPointF(14.5, 3.5));
            p.drawRect(QRectF(5.5, 1.5, 5, 2));
            p.drawPolyline(QPolygonF{{3.5, 3.5}, {4.5, 14.5}, {11.5, 14.5}, {12.5, 3.5}});
            p.drawLine(QPointF(6.5, 6), QPointF(6.5, 12.5));
            p.drawLine(QPointF(9.5, 6), QPointF(9.5, 12.5));
        };
        break;
    case QStyle::SP_FileDialogListView:
        draw = [rows](QPainter &p) { rows(p, 2); };
        break;
    case QStyle::SP_FileDialogDetailedView:
        draw = [rows](QPainter &p) {
            rows(p, 2);
            p.fillRect(10, 1, 1, 14, p.pen().color());
        };
        break;
    case QStyle::SP_DialogResetButton:
        // The list made short: its last row struck out.
        draw = [line](QPainter &p) {
            p.fillRect(1, 3, 14, 2, p.pen().color());
            p.fillRect(1, 7, 14, 2, p.pen().color());
            line(p, 1.75);
            p.drawLine(QPointF(6, 10), QPointF(11, 15));
            p.drawLine(QPointF(11, 10), QPointF(6, 15));
        };
        break;
    case QStyle::SP_ArrowBack:
        draw = back;
        break;
    case QStyle::SP_ArrowForward:
        draw = [mirrored, back](QPainter &p) { mirrored(p, back); };
        break;
    case QStyle::SP_MediaSkipBackward:
        draw = first;
        break;
    case QStyle::SP_MediaSkipForward:
        draw = [mirrored, first](QPainter &p) { mirrored(p, first); };
        break;
    default:
        return QApplication::style()->standardIcon(which);
    }
    return textPicture(std::move(draw));
}

double contrast(const QColor &a, const QColor &b)
{
    // The relative luminance of a colour in the sRGB space.
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double s) { return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace Styles
