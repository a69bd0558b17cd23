#include "testsupport.h"
#include "contrast.h"
#include "info/helpbook.h"

#include "Spm.h"
#include "alarmUnit.h"
#include "egenskabsformUnit.h"
#include "gemhentformUnit.h"
#include "kalenderside.h"
#include "kronu.h"
#include "main.h"
#include "tekstformUnit.h"
#include "url.h"

#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/colorselector.h"
#include "platform/datafolder.h"
#include "platform/richtext.h"
#include "platform/styles.h"
#include "platform/textfiles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Tuesday 3 March 2026, 07:05.
const QDateTime nu(QDate(2026, 3, 3), QTime(7, 5, 10));

constexpr double textNeeds = 4.5;
constexpr double pictureNeeds = 3;

// One thing drawn in a widget, and how to draw the widget without it:
// `before` readies both pictures (a button's icon goes, so that only its
// text differs), `blank` takes the thing away, `restore` gives back all.
// Text that cannot be taken away without moving what is around it (a tab's
// title, which sizes the tab) has no `blank`: in the rectangles `rows`
// every row of pixels stands without it in its most common colour, the
// background a row of text is written on.
struct Probe
{
    QString what;
    QWidget *area;
    std::function<void()> blank;
    std::function<void()> restore;
    std::function<void()> before = [] {};
    QList<QRect> rows = {};
};

// The picture with every row of each rectangle in its most common colour.
QImage withoutText(QImage image, const QList<QRect> &rows)
{
    for (const QRect &r : rows)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QHash<QRgb, int> count;
            for (int x = r.left(); x <= r.right(); ++x)
                ++count[image.pixel(x, y)];
            const QRgb common = std::max_element(count.cbegin(), count.cend()).key();
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, common);
        }
    return image;
}

// A group box's title: its style option is the box's own.
struct GroupBoxTitle : QGroupBox
{
    static QRect of(const QGroupBox *box)
    {
        QStyleOptionGroupBox option;
        (box->*&GroupBoxTitle::initStyleOption)(&option);
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    }
};

// A calendar cell drawn without its text: its background (the selection's
// colour on the chosen day) only.
class BackgroundOnly : public QItemDelegate
{
public:
    using QItemDelegate::QItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        drawBackground(painter, setOptions(index, option), index);
    }
};

// The display texts of a view's model, every row and column at every
// level, with their headers; replaced by empty texts or put back.
class ModelTexts
{
public:
    explicit ModelTexts(QAbstractItemModel *model) : m_model(model) {}

    void blank()
    {
        const QSignalBlocker quiet(m_model);
        walk(QModelIndex(), [this](const QModelIndex &index) {
            m_texts.insert(index, index.data(Qt::DisplayRole));
            m_model->setData(index, QString(), Qt::DisplayRole);
        });
        for (int c = 0; c < m_model->columnCount(); ++c) {
            m_headers.append(m_model->headerData(c, Qt::Horizontal));
            m_model->setHeaderData(c, Qt::Horizontal, QString());
        }
    }
    void restore()
    {
        const QSignalBlocker quiet(m_model);
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
            m_model->setData(it.key(), it.value(), Qt::DisplayRole);
        for (int c = 0; c < m_headers.size(); ++c)
            m_model->setHeaderData(c, Qt::Horizontal, m_headers.at(c));
        m_texts.clear();
        m_headers.clear();
    }
    bool hasText() const
    {
        bool any = false;
        walk(QModelIndex(), [&any](const QModelIndex &index) { any = any || !index.data().toString().isEmpty(); });
        return any;
    }

private:
    void walk(const QModelIndex &parent, const std::function<void(const QModelIndex &)> &visit) const
    {
        for (int r = 0; r < m_model->rowCount(parent); ++r)
            for (int c = 0; c < m_model->columnCount(parent); ++c) {
                const QModelIndex index = m_model->index(r, c, parent);
                visit(index);
                if (c == 0)
                    walk(index, visit);
            }
    }

    QAbstractItemModel *m_model;
    QHash<QPersistentModelIndex, QVariant> m_texts;
    QList<QVariant> m_headers;
};

QString describe(QWidget *w, const QString &text = {})
{
    QString name = w->objectName();
    for (QWidget *p = w->parentWidget(); name.isEmpty() && p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            name = p->objectName() + u'>';
    QString shown = text.simplified();
    if (shown.size() > 24)
        shown = shown.left(21) + QStringLiteral("...");
    return QStringLiteral("%1 (%2%3)")
        .arg(name, QString::fromLatin1(w->metaObject()->className()),
             shown.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(shown));
}

// A probe that writes a widget's text anew: empty, then as it was, with
// the signals of `quiet` held back so that no handler of the program runs.
Probe swapText(QWidget *w, QObject *quiet, const QString &text, const std::function<void(const QString &)> &write)
{
    const auto quietly = [quiet, write](const QString &t) {
        const QSignalBlocker held(quiet);
        write(t);
    };
    return Probe{describe(w, text), w, [quietly] { quietly(QString()); }, [quietly, text] { quietly(text); }};
}

// How to take a widget's text away, when it shows one.
std::optional<Probe> textProbe(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty())
            return std::nullopt;
        return swapText(w, label, label->text(), [label](const QString &t) { label->setText(t); });
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        auto *tool = qobject_cast<QToolButton *>(w);
        if (button->text().isEmpty()
            || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()))
            return std::nullopt;
        Probe probe = swapText(w, button, button->text(), [button](const QString &t) { button->setText(t); });
        const QIcon icon = button->icon();
        probe.before = [button] { button->setIcon(QIcon()); };
        probe.restore = [button, icon, restore = probe.restore] {
            restore();
            button->setIcon(icon);
        };
        return probe;
    }
    // Without its title a group box draws its frame where the title was.
    if (auto *box = qobject_cast<QGroupBox *>(w)) {
        const QString text = box->title();
        if (text.isEmpty())
            return std::nullopt;
        return Probe{describe(w, text), w, {}, [] {}, [] {}, {GroupBoxTitle::of(box).intersected(box->rect())}};
    }
    // Inside each tab, clear of its frame.
    if (auto *bar = qobject_cast<QTabBar *>(w)) {
        QList<QRect> tabs;
        for (int i = 0; i < bar->count(); ++i)
            if (!bar->tabText(i).isEmpty())
                tabs.append(bar->tabRect(i).adjusted(10, 5, -10, -5).intersected(bar->rect()));
        if (tabs.isEmpty())
            return std::nullopt;
        return Probe{describe(w), w, {}, [] {}, [] {}, tabs};
    }
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (edit->text().isEmpty())
            return std::nullopt;
        return swapText(w, edit, edit->text(), [edit](const QString &t) { edit->setText(t); });
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        const int i = combo->currentIndex();
        if (combo->isEditable() || i < 0 || combo->currentText().isEmpty())
            return std::nullopt;
        return swapText(w, combo->model(), combo->currentText(),
                        [combo, i](const QString &t) { combo->setItemText(i, t); });
    }
    // The editors' text goes and comes back through their undo: the same
    // text in the same formats.
    QTextDocument *document = nullptr;
    if (auto *edit = qobject_cast<QTextEdit *>(w))
        document = edit->document();
    else if (auto *edit = qobject_cast<QPlainTextEdit *>(w))
        document = edit->document();
    if (document) {
        if (document->isEmpty())
            return std::nullopt;
        auto *scroll = static_cast<QAbstractScrollArea *>(w);
        const bool undo = document->isUndoRedoEnabled();
        const bool modified = document->isModified();
        return Probe{describe(w, document->toPlainText()), scroll->viewport(),
                     [w, document] {
                         const QSignalBlocker quiet(w);
                         document->setUndoRedoEnabled(true);
                         QTextCursor all(document);
                         all.select(QTextCursor::Document);
                         all.removeSelectedText();
                     },
                     [w, document, undo, modified] {
                         const QSignalBlocker quiet(w);
                         document->undo();
                         document->setUndoRedoEnabled(undo);
                         document->setModified(modified);
                     }};
    }
    if (auto *calendar = qobject_cast<TCalendar *>(w)) {
        auto *view = calendar->findChild<QTableView *>();
        QAbstractItemDelegate *own = view->itemDelegate();
        auto *blank = new BackgroundOnly(view);
        return Probe{describe(w), view->viewport(), [view, blank] { view->setItemDelegate(blank); },
                     [view, own, blank] {
                         view->setItemDelegate(own);
                         delete blank;
                     }};
    }
    if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
        if (qobject_cast<TCalendar *>(view->parentWidget()) || qobject_cast<QHeaderView *>(view))
            return std::nullopt;
        auto texts = std::make_shared<ModelTexts>(view->model());
        if (!texts->hasText())
            return std::nullopt;
        return Probe{describe(w), view, [texts] { texts->blank(); }, [texts] { texts->restore(); }};
    }
    if (auto *bar = qobject_cast<QStatusBar *>(w)) {
        if (bar->currentMessage().isEmpty())
            return std::nullopt;
        return swapText(w, bar, bar->currentMessage(), [bar](const QString &t) { bar->showMessage(t); });
    }
    return std::nullopt;
}

// How to take a button's picture away, when it shows one: a blank of the
// same size, or no arrow.
std::optional<Probe> pictureProbe(QWidget *w)
{
    auto *button = qobject_cast<QAbstractButton *>(w);
    if (!button)
        return std::nullopt;
    const QIcon icon = button->icon();
    // A colour selector's face and the colours of its drop-down show the
    // user's colours, whatever they are.
    for (QWidget *p = w->parentWidget(); p && !icon.isNull(); p = p->parentWidget())
        if (qobject_cast<TColorSelector *>(p))
            return std::nullopt;
    if (!icon.isNull()) {
        return Probe{describe(w, button->text()), w,
                     [button] {
                         QPixmap blank(button->iconSize());
                         blank.fill(Qt::transparent);
                         button->setIcon(QIcon(blank));
                     },
                     [button, icon] { button->setIcon(icon); }};
    }
    auto *tool = qobject_cast<QToolButton *>(w);
    if (tool && tool->arrowType() != Qt::NoArrow) {
        const Qt::ArrowType arrow = tool->arrowType();
        return Probe{describe(w), w, [tool] { tool->setArrowType(Qt::NoArrow); },
                     [tool, arrow] { tool->setArrowType(arrow); }};
    }
    return std::nullopt;
}

// A menu without the text of its items the user can choose: each written
// in spaces, the menu kept at its size, so that the items stay where they
// are, each on its own background.
std::optional<Probe> menuProbe(QMenu *menu)
{
    QList<std::pair<QPointer<QAction>, QString>> texts;
    for (QAction *action : menu->actions())
        if (action->isVisible() && action->isEnabled() && !action->isSeparator() && !action->text().isEmpty())
            texts.append({action, action->text()});
    if (texts.isEmpty())
        return std::nullopt;
    const QSize size = menu->size();
    return Probe{describe(menu, menu->title()), menu,
                 [menu, texts, size] {
                     menu->setFixedSize(size);
                     for (const auto &[action, text] : texts)
                         action->setText(QString(text.size(), u' '));
                 },
                 [menu, texts] {
                     for (const auto &[action, text] : texts)
                         if (action)
                             action->setText(text);
                     menu->setMinimumSize(0, 0);
                     menu->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                 }};
}


// The probe's area as the screen shows it with and without what the probe
// takes away.
std::pair<QImage, QImage> pictures(const Probe &probe)
{
    probe.before();
    const QImage with = Contrast::grab(probe.area);
    QImage without;
    if (probe.blank) {
        probe.blank();
        without = Contrast::grab(probe.area);
    } else {
        without = withoutText(with, probe.rows);
    }
    probe.restore();
    return {with, without};
}

// The probe's figure: `figure` compares the area with and without what
// the probe takes away.
double measure(const Probe &probe, double (*figure)(const QImage &, const QImage &))
{
    const auto [with, without] = pictures(probe);
    return figure(with, without);
}

// The size of a text's ink where nothing cuts it: written in the font on a
// picture with room all round, at the widget's resolution and in the
// screen's pixels, as a grab of the widget has them.
QSize wholeInk(const QString &text, const QFont &font, const QWidget *w)
{
    const QFontMetrics metrics(font, w);
    const QRect needs = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
    const int room = 2 * metrics.height();
    const qreal ratio = w->devicePixelRatioF();
    QImage paper((needs.size() + QSize(2 * room, 2 * room)) * ratio, QImage::Format_RGB32);
    paper.setDevicePixelRatio(ratio);
    paper.setDotsPerMeterX(qRound(w->logicalDpiX() / 0.0254));
    paper.setDotsPerMeterY(qRound(w->logicalDpiY() / 0.0254));
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(needs.translated(room, room), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    QImage blank(paper.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    return Contrast::inkBounds(paper, blank).size();
}

// The text a widget shows in one line, in its font, where the whole of it
// is meant to show.
std::optional<std::pair<QString, QFont>> lineOfText(QWidget *w)
{
    QString text;
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (!label->wordWrap() && label->pixmap().isNull() && label->textFormat() != Qt::RichText
            && !(label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            text = label->text();
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        auto *tool = qobject_cast<QToolButton *>(w);
        if (!tool || tool->toolButtonStyle() != Qt::ToolButtonIconOnly || tool->icon().isNull())
            text = button->text();
    } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
        text = box->title();
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (edit->echoMode() == QLineEdit::Normal)
            text = edit->text();
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (!combo->isEditable())
            text = combo->currentText();
    }
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return std::make_pair(text, w->font());
}

// How to take a widget's text away with all else in its place: a button's
// icon stays as a blank of its size, so that the text has the room it has
// beside the icon.
std::optional<Probe> inPlaceTextProbe(QWidget *w)
{
    std::optional<Probe> probe = textProbe(w);
    auto *button = qobject_cast<QAbstractButton *>(w);
    if (!probe || !button || button->icon().isNull())
        return probe;
    probe->before = [button] {
        QPixmap blank(button->iconSize());
        blank.fill(Qt::transparent);
        button->setIcon(QIcon(blank));
    };
    return probe;
}

// Where a widget's rectangle leaves one of the widgets around it up to its
// window, which then cut it off; widgets that scroll inside a view are
// meant to.
std::optional<QString> outside(QWidget *w)
{
    const QWidget *window = w->window();
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
            return std::nullopt;
    QRect r(QPoint(), w->size());
    for (const QWidget *p = w; p != window; p = p->parentWidget()) {
        r.translate(p->pos());
        const QWidget *around = p->parentWidget();
        if (!QRect(QPoint(), around->size()).contains(r))
            return QStringLiteral("%1 at %2,%3 %4x%5 leaves %6 (%7x%8)")
                .arg(describe(w))
                .arg(r.left())
                .arg(r.top())
                .arg(r.width())
                .arg(r.height())
                .arg(describe(const_cast<QWidget *>(around)))
                .arg(around->width())
                .arg(around->height());
    }
    return std::nullopt;
}

// The texts in the titled columns of a list that are wider than the room
// their cells give them, measured by the list's font: the style's text
// rectangle of the cell less the margin it writes within. The last column
// of a list that stretches it to its edge is left out: its room is what
// the list has left.
QStringList cutColumns(QAbstractItemView *view)
{
    QStringList cut;
    auto *tree = qobject_cast<QTreeView *>(view);
    if (!tree || tree->isHeaderHidden())
        return cut;
    const QHeaderView *header = tree->header();
    QStyle *style = view->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QAbstractItemModel *model = view->model();
    const int last = header->logicalIndex(header->count() - 1);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header->isSectionHidden(c) || (header->stretchLastSection() && c == last))
            continue;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex cell = model->index(r, c);
            const QString text = cell.data().toString();
            if (text.isEmpty())
                continue;
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.font = qvariant_cast<QFont>(cell.data(Qt::FontRole)).resolve(view->font());
            option.fontMetrics = QFontMetrics(option.font);
            option.rect = view->visualRect(cell);
            option.text = text;
            option.features = QStyleOptionViewItem::HasDisplay;
            if (!qvariant_cast<QIcon>(cell.data(Qt::DecorationRole)).isNull()) {
                option.features |= QStyleOptionViewItem::HasDecoration;
                option.decorationSize = view->iconSize();
            }
            const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view).width() - 2 * margin;
            const int needs = option.fontMetrics.horizontalAdvance(text);
            if (needs > room)
                cut << QStringLiteral("%1: \"%2\" in column %3 needs %4 pixels, has %5")
                           .arg(describe(view), text)
                           .arg(c)
                           .arg(needs)
                           .arg(room);
        }
    }
    return cut;
}

// The parts of a widget that do not show whole: tabs outside their bar,
// columns narrower than their titles or their rows' texts, rows of a list
// lower than their text, cells of a calendar out of sight or smaller than their writing.
QStringList cutParts(QWidget *w)
{
    QStringList cut;
    if (auto *bar = qobject_cast<QTabBar *>(w))
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i) && !bar->rect().contains(bar->tabRect(i)))
                cut << QStringLiteral("%1: tab \"%2\"").arg(describe(bar), bar->tabText(i));
    if (auto *header = qobject_cast<QHeaderView *>(w); header && header->model()) {
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
            const QString title = header->model()->headerData(i, header->orientation()).toString();
            const QFont font = qvariant_cast<QFont>(header->model()->headerData(i, header->orientation(), Qt::FontRole))
                                   .resolve(header->font());
            const int needs = header->orientation() == Qt::Horizontal
                                  ? QFontMetrics(font).horizontalAdvance(title) + margin
                                  : QFontMetrics(font).height();
            if (!header->isSectionHidden(i) && !title.isEmpty() && header->sectionSize(i) < needs)
                cut << QStringLiteral("%1: title \"%2\" %3 pixels, its text %4")
                           .arg(describe(header), title)
                           .arg(header->sectionSize(i))
                           .arg(needs);
        }
    }
    auto *view = qobject_cast<QAbstractItemView *>(w);
    if (!view || qobject_cast<QHeaderView *>(view) || !view->model())
        return cut;
    cut << cutColumns(view);
    const bool calendar = qobject_cast<TCalendar *>(view->parentWidget());
    for (int r = 0; r < view->model()->rowCount(); ++r)
        for (int c = 0; c < (calendar ? view->model()->columnCount() : 1); ++c) {
            const QModelIndex cell = view->model()->index(r, c);
            const QRect rect = view->visualRect(cell);
            const QString text = cell.data().toString();
            const QFontMetrics font(qvariant_cast<QFont>(cell.data(Qt::FontRole)).resolve(view->font()));
            const bool whole = calendar ? view->viewport()->rect().contains(rect)
                                              && font.horizontalAdvance(text) <= rect.width()
                                              && font.height() <= rect.height()
                                        : !rect.isValid() || text.isEmpty() || font.height() <= rect.height();
            if (!whole)
                cut << QStringLiteral("%1: \"%2\" in %3,%4 %5x%6 of %7x%8")
                           .arg(describe(view), text)
                           .arg(rect.left())
                           .arg(rect.top())
                           .arg(rect.width())
                           .arg(rect.height())
                           .arg(view->viewport()->width())
                           .arg(view->viewport()->height());
        }
    return cut;
}

// A line of text whose ink on the screen is narrower or lower than the
// same text written where nothing cuts it.
std::optional<QString> cutInk(QWidget *w)
{
    const auto line = lineOfText(w);
    const auto probe = inPlaceTextProbe(w);
    if (!line || !probe)
        return std::nullopt;
    const auto [with, without] = pictures(*probe);
    const QSize shown = Contrast::inkBounds(with, without).size();
    const QSize whole = wholeInk(line->first, line->second, w);
    if (shown.width() >= whole.width() - 1 && shown.height() >= whole.height() - 1)
        return std::nullopt;
    return QStringLiteral("%1 shows %2x%3 of its %4x%5 pixels of ink")
        .arg(describe(w, line->first))
        .arg(shown.width())
        .arg(shown.height())
        .arg(whole.width())
        .arg(whole.height());
}

// The widgets of a window that the user sees and can use, the window first.
QList<QWidget *> shownWidgets(QWidget *window)
{
    QList<QWidget *> shown{window};
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->isVisible() && w->isEnabled() && w->window() == window)
            shown.append(w);
    return shown;
}

// A text that does not fit its width in its font.
std::optional<QString> clipped(QWidget *w)
{
    QString text;
    if (auto *label = qobject_cast<QLabel *>(w); label && !label->wordWrap() && label->pixmap().isNull())
        text = label->text();
    else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
        text = static_cast<QAbstractButton *>(w)->text();
    if (text.isEmpty() || w->sizeHint().width() <= w->width())
        return std::nullopt;
    return QStringLiteral("%1 needs %2 pixels, has %3")
        .arg(describe(w, text))
        .arg(w->sizeHint().width())
        .arg(w->width());
}

// The probes of every widget a window or popup shows: texts and pictures.
QStringList faintIn(QWidget *window)
{
    QStringList faint;
    const auto check = [&](const std::optional<Probe> &probe, auto figure, double needs, const char *kind) {
        if (!probe)
            return;
        const double ratio = measure(*probe, figure);
        if (ratio < needs)
            faint << QStringLiteral("%1 %2 %3:1").arg(probe->what, QLatin1String(kind)).arg(ratio, 0, 'f', 2);
    };
    if (auto *menu = qobject_cast<QMenu *>(window))
        check(menuProbe(menu), Contrast::text, textNeeds, "text");
    for (QWidget *child : shownWidgets(window)) {
        check(textProbe(child), Contrast::text, textNeeds, "text");
        check(pictureProbe(child), Contrast::picture, pictureNeeds, "picture");
    }
    return faint;
}

const QStringList pages{"Ur", "Nedtællingsalarm", "Alarmer", "Ny alarm", "Kalender", "Egenskaber"};
const QStringList windows{"Alarm", "Dokumentvisning", "Designs", "Spørgsmål", "Struktur", "Søg", "Historik"};

} // namespace

class TestKontrast : public QObject
{
    Q_OBJECT

    std::optional<MessageRecorder> messages;

    // Shows the window or page of a row and gives its window.
    QWidget *show(const QString &name)
    {
        if (const int page = pages.indexOf(name); page >= 0) {
            egenskabsform->egenskabsBog->setCurrentIndex(page);
            return egenskabsform;
        }
        if (name == "Alarm")
            return alarmform;
        if (name == "Dokumentvisning")
            return tekstform;
        if (name == "Designs")
            return gemhentform;
        if (name == "Spørgsmål")
            return spmForm;
        if (name == "Struktur" || name == "Søg") {
            infoform->infoBog->setCurrentIndex(name == "Søg" ? 1 : 0);
            return infoform;
        }
        return urlform;
    }

    void addRows()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("window");
        for (const QString &style : Styles::names())
            for (const QString &window : pages + windows)
                QTest::newRow(qPrintable(style + " / " + window)) << style << window;
    }

    // Chooses the row's style as the user does, on the page "Egenskaber",
    // and shows the row's window or page, active.
    QWidget *showRow()
    {
        QFETCH(QString, style);
        QFETCH(QString, window);
        QComboBox *styles = egenskabsform->designBox;
        styles->setCurrentIndex(styles->findText(style));
        Q_EMIT styles->activated(styles->currentIndex());
        if (Styles::current() != style)
            return nullptr;
        QWidget *w = show(window);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            return nullptr;
        QCoreApplication::processEvents();
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TWebBrowser::setEngineFactory(FakeBrowser::make);
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        Clock::setFake(nu);
        messages.emplace();
        const QString data = testHome() + "/Kronumappe";
        QDir(data).removeRecursively();
        installHelpBook();
        for (const char *name : {"DingDong", "Klokkespil", "Ring"})
            QVERIFY(writeFile(data + "/Alarmlydfiler/" + name + ".wav", "RIFF"));
        CreateForms();

        // The windows as a user meets them: lists with rows, editors and
        // viewers with text, the alarm window with its message. Text of no
        // colour of its own wherever a document shows.
        QTextDocument plain;
        plain.setPlainText(QStringLiteral("Husk at vande blomsterne"));
        const QString alarmText = mainform->alarmTekster + "0000-00-00-07-30.txt";
        QVERIFY(writeFile(alarmText, RichText::write(&plain)));
        QVERIFY(TextFile::write(mainform->alarmDir + "0000-00-00-07-30.txt",
                                {"0000", "00", "00", "07", "30", "0", "2", "3", "Morgen", alarmText,
                                 mainform->alarmDir + "0000-00-00-07-30.txt"}));
        // The alarm list's dates and times in each digit, on a date and
        // every year: among them the widest its columns can show.
        for (char ciffer = '0'; ciffer <= '9'; ++ciffer) {
            const QString to(2, QLatin1Char(ciffer));
            for (const auto &[aar, kind] : {std::pair{"2026", "1"}, std::pair{"3016", "2"}}) {
                const QString navn = QStringLiteral("%1-12-24-18-0%2.txt").arg(QLatin1String(aar)).arg(ciffer);
                QVERIFY(TextFile::write(mainform->alarmDir + navn,
                                        {QString(4, QLatin1Char(ciffer)), to, to, to, to, QLatin1String(kind), "0",
                                         "1", "Ciffer", mainform->alarmTekster + navn, mainform->alarmDir + navn}));
            }
        }
        egenskabsform->sbUdskrivAlle->click();
        egenskabsform->alarmMemoNy->setPlainText(QStringLiteral("Husk at vande blomsterne"));
        egenskabsform->alarmMemo->setPlainText(QStringLiteral("Pausen er slut"));
        QVERIFY(alarmform->showAlarm(QStringLiteral("Morgen"), alarmText));

        // A diary of a heading ("O") and body text ("T"), saved and shown.
        egenskabsform->show();
        QVERIFY(QTest::qWaitForWindowExposed(egenskabsform));
        egenskabsform->NyMappeKnap->click();
        QTextEdit *kTekst = egenskabsform->kTekst;
        kTekst->setPlainText(QStringLiteral("Mandag\nMøde med Anna klokken ti om haven og vejret."));
        QTextCursor cursor(kTekst->document());
        cursor.select(QTextCursor::BlockUnderCursor);
        kTekst->setTextCursor(cursor);
        egenskabsform->aOverskriftK->trigger();
        cursor.movePosition(QTextCursor::NextBlock);
        cursor.select(QTextCursor::BlockUnderCursor);
        kTekst->setTextCursor(cursor);
        egenskabsform->aTekstK->trigger();
        kTekst->moveCursor(QTextCursor::Start);
        egenskabsform->kEdit->setText(QStringLiteral("Dagbog"));
        egenskabsform->kalenderside->aGemRtfExecute();
        QCOMPARE(egenskabsform->dokuBox->count(), 1);
        QCOMPARE(tekstform->windowTitle(), QStringLiteral("Dagbog"));

        QVERIFY(egenskabsform->gemUrDesign(mainform->GemHentDir + "Solen.txt"));
        gemhentform->loadFiler();
        spmForm->setSpm(mainform->GemHentDir + "Solen.txt", 1);
        QVERIFY(infoform->goToInfo(QString()));
        fakeBrowser()->complete();
        QVERIFY(infoform->goToInfo(QStringLiteral("Ny alarm")));
        fakeBrowser()->complete();
        infoform->FindTekst(QStringLiteral("alarm"));
    }
    void cleanupTestCase()
    {
        DestroyForms();
        messages.reset();
        Clock::useSystem();
        DataFolder::setLoginNameOverride(std::nullopt);
    }

    // Every text of every window and page, in every style, stands out from
    // what it is drawn on by 4.5:1, every picture of a button by 3:1;
    // what is disabled is exempt.
    void readable_data() { addRows(); }
    void readable()
    {
        QFETCH(QString, style);
        QFETCH(QString, window);
        QWidget *w = showRow();
        QVERIFY(w);
        const QStringList faint = faintIn(w);
        QVERIFY2(faint.isEmpty(), qPrintable(style + " / " + window + ": " + faint.join(QStringLiteral("; "))));
    }

    // What a window or page drops down, in every style, reads as the
    // window does: the list of each combo box, the colours of each colour
    // selector.
    void dropDownsReadable_data() { addRows(); }
    void dropDownsReadable()
    {
        QFETCH(QString, style);
        QFETCH(QString, window);
        QWidget *w = showRow();
        QVERIFY(w);
        QStringList faint;
        for (QWidget *child : shownWidgets(w)) {
            if (auto *combo = qobject_cast<QComboBox *>(child); combo && combo->count() > 0) {
                combo->showPopup();
                QWidget *list = combo->view()->window();
                QVERIFY(list->isVisible());
                faint << faintIn(list);
                combo->hidePopup();
            } else if (auto *selector = qobject_cast<TColorSelector *>(child)) {
                selector->ArrowButton()->click();
                QVERIFY(selector->DropDown()->isVisible());
                faint << faintIn(selector->DropDown());
                selector->DropDown()->hide();
            }
        }
        QVERIFY2(faint.isEmpty(), qPrintable(style + " / " + window + ": " + faint.join(QStringLiteral("; "))));
    }

    // Every menu of the program (the clock's right-click menu and its
    // submenus, the editors' menus, the calendar's months) and a hint, in
    // every style, read as the windows do.
    void menusReadable_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString &style : Styles::names())
            QTest::newRow(qPrintable(style)) << style;
    }
    void menusReadable()
    {
        QFETCH(QString, style);
        QVERIFY(Styles::setCurrent(style));
        // The editors' menus with their actions at hand: a text chosen in
        // the calendar's editor.
        egenskabsform->egenskabsBog->setCurrentIndex(pages.indexOf("Kalender"));
        egenskabsform->show();
        egenskabsform->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(egenskabsform));
        egenskabsform->kTekst->setFocus();
        egenskabsform->kTekst->selectAll();
        QStringList faint;
        QList<QMenu *> menus;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *menu = qobject_cast<QMenu *>(w); menu && !menu->actions().isEmpty())
                menus.append(menu);
        QVERIFY(!menus.isEmpty());
        for (QMenu *menu : std::as_const(menus)) {
            menu->popup(QPoint(40, 40));
            QVERIFY2(QTest::qWaitForWindowExposed(menu), qPrintable(describe(menu, menu->title())));
            faint << faintIn(menu);
            menu->hide();
        }
        QToolTip::showText(QPoint(40, 40), QStringLiteral("Vis alarmerne"), egenskabsform);
        QWidget *hint = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                hint = w;
        QVERIFY(hint);
        faint << faintIn(hint);
        QToolTip::hideText();
        QVERIFY2(faint.isEmpty(), qPrintable(style + ": " + faint.join(QStringLiteral("; "))));
    }

    // On the screen, in the fonts at hand: every widget lies within the
    // widgets around it and within its window, every tab within its bar,
    // every row of a list at least as high as its text, every text in a
    // list's columns as narrow as its column (the alarm list holds its
    // widest dates and times), every cell of a calendar in sight and as
    // large as its writing, and the ink of every line of text (labels,
    // buttons, group boxes' titles, edits, lists that drop down) is as wide
    // and as high as the same text written where nothing cuts it.
    void shownWhole_data() { addRows(); }
    void shownWhole()
    {
        QFETCH(QString, style);
        QFETCH(QString, window);
        QWidget *w = showRow();
        QVERIFY(w);
        QStringList cut;
        for (QWidget *child : w->findChildren<QWidget *>()) {
            if (!child->isVisible() || child->window() != w)
                continue;
            if (const auto out = outside(child))
                cut << *out;
            cut << cutParts(child);
            if (const auto ink = cutInk(child))
                cut << *ink;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(style + " / " + window + ": " + cut.join(QStringLiteral("; "))));
    }

    // Labels, check boxes and radio buttons show their whole text.
    void labelsFit_data() { addRows(); }
    void labelsFit()
    {
        QFETCH(QString, style);
        QFETCH(QString, window);
        QWidget *w = showRow();
        QVERIFY(w);
        QStringList cut;
        for (QWidget *child : shownWidgets(w))
            if (const auto c = clipped(child))
                cut << *c;
        QVERIFY2(cut.isEmpty(), qPrintable(style + " / " + window + ": " + cut.join(QStringLiteral("; "))));
    }
};

int main(int argc, char **argv)
{
    Contrast::drawTextWithoutAntialiasing();
    TestEnvironment environment;
    QApplication app(argc, argv);
    TestKontrast tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_kontrast.moc"
