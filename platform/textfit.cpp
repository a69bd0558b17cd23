#include "textfit.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QWidget>

namespace TextFit {

namespace {

// A container whose children the program places itself: a window, a plain
// widget (a page), a frame or a group box, with no layout.
bool placesByHand(const QWidget *w)
{
    if (w->layout())
        return false;
    const char *kind = w->metaObject()->className();
    return w->isWindow() || qstrcmp(kind, "QWidget") == 0 || qstrcmp(kind, "QFrame") == 0
           || qstrcmp(kind, "QGroupBox") == 0;
}

// The width a control needs to show its text whole, or to give its layout
// its minimum; 0 for one that needs nothing of the kind.
int needs(QWidget *w)
{
    w->ensurePolished();
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->wordWrap() || !label->pixmap().isNull() || label->text().isEmpty())
            return 0;
        return label->sizeHint().width();
    }
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
        return static_cast<const QAbstractButton *>(w)->text().isEmpty() ? 0 : w->sizeHint().width();
    if (const auto *tool = qobject_cast<const QToolButton *>(w)) {
        // The text, the icon where it shows beside or above the text, and
        // what the style draws around them; the button's size hint would
        // add a space either side of the text, and the room of an icon to
        // a button that shows none.
        Qt::ToolButtonStyle shows = tool->toolButtonStyle();
        if (tool->icon().isNull())
            shows = Qt::ToolButtonTextOnly;
        if (tool->text().isEmpty() || shows == Qt::ToolButtonIconOnly || shows == Qt::ToolButtonFollowStyle)
            return 0;
        QStyleOptionToolButton option;
        option.initFrom(tool);
        option.text = tool->text();
        option.font = tool->font();
        option.icon = tool->icon();
        option.iconSize = tool->iconSize();
        option.toolButtonStyle = shows;
        option.subControls = QStyle::SC_ToolButton;
        if (tool->autoRaise())
            option.state |= QStyle::State_AutoRaise;
        const QFontMetrics metrics = tool->fontMetrics();
        const QSize text(metrics.horizontalAdvance(tool->text()), metrics.height());
        QSize content = text;
        if (shows == Qt::ToolButtonTextBesideIcon)
            content = QSize(option.iconSize.width() + 4 + text.width(), qMax(option.iconSize.height(), text.height()));
        else if (shows == Qt::ToolButtonTextUnderIcon)
            content = QSize(qMax(option.iconSize.width(), text.width()), option.iconSize.height() + 4 + text.height());
        return tool->style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, tool).width();
    }
    if (qobject_cast<const QGroupBox *>(w) && w->layout())
        return w->minimumSizeHint().width();
    return 0;
}

bool growsLeft(const QWidget *w)
{
    const auto *label = qobject_cast<const QLabel *>(w);
    return label && (QStyle::visualAlignment(label->layoutDirection(), label->alignment()) & Qt::AlignRight);
}

// The controls beside `w` on its rows, from x = `from` on.
QList<QWidget *> rightOf(const QWidget *w, int from)
{
    QList<QWidget *> beside;
    const QRect g = w->geometry();
    for (QObject *o : w->parentWidget()->children()) {
        auto *s = qobject_cast<QWidget *>(o);
        if (!s || s == w || s->isWindow())
            continue;
        const QRect r = s->geometry();
        if (r.left() >= from && r.top() <= g.bottom() && r.bottom() >= g.top())
            beside.append(s);
    }
    return beside;
}

// Whether `w` can move `by` pixels to the right within its container,
// with the controls that begin where it begins (a column stays a column),
// pushing the controls to their right along; the moves are gathered in
// `shifts`, each control's largest.
bool shift(QWidget *w, int by, QHash<QWidget *, int> &shifts)
{
    if (by <= 0 || shifts.value(w) >= by)
        return true;
    shifts[w] = by;
    const int end = w->x() + w->width();
    if (end + by > w->parentWidget()->width())
        return false;
    for (QWidget *s : rightOf(w, end))
        if (!shift(s, by - (s->x() - end), shifts))
            return false;
    for (QObject *o : w->parentWidget()->children())
        if (auto *s = qobject_cast<QWidget *>(o); s && !s->isWindow() && s->x() == w->x() && !shift(s, by, shifts))
            return false;
    return true;
}

// Whether the space right of `w` can be made `more` pixels wider.
bool roomRight(QWidget *w, int more, QHash<QWidget *, int> &shifts)
{
    const int end = w->x() + w->width();
    if (end + more > w->parentWidget()->width())
        return false;
    for (QWidget *s : rightOf(w, end))
        if (!shift(s, more - (s->x() - end), shifts))
            return false;
    return true;
}

void fit(QWidget *w)
{
    const QRect g = w->geometry();
    const int more = needs(w) - g.width();
    if (more <= 0)
        return;
    if (growsLeft(w)) {
        int start = 0;
        for (QObject *o : w->parentWidget()->children()) {
            auto *s = qobject_cast<QWidget *>(o);
            if (!s || s == w || s->isWindow())
                continue;
            const QRect r = s->geometry();
            if (r.right() < g.left() && r.top() <= g.bottom() && r.bottom() >= g.top())
                start = qMax(start, r.right() + 1);
        }
        w->setGeometry(g.adjusted(-qMin(more, g.left() - start), 0, 0, 0));
        return;
    }
    // As much of the width as there is room for.
    QHash<QWidget *, int> shifts;
    int grow = more;
    while (grow > 0 && !roomRight(w, grow, shifts)) {
        shifts.clear();
        --grow;
    }
    for (auto it = shifts.cbegin(); it != shifts.cend(); ++it)
        it.key()->move(it.key()->x() + it.value(), it.key()->y());
    w->resize(g.width() + grow, g.height());
}

// Each control's place as designed, and as the last fit left it: a control
// that the fit did not leave where it is has been placed by the program
// since, and that place is its design from then on.
constexpr char designed[] = "kronuDesignedGeometry";
constexpr char fitted[] = "kronuFittedGeometry";

void fitChildren(QWidget *container)
{
    // Only a container on the screen has the size it shows with.
    if (!container->isVisible())
        return;
    QList<QWidget *> controls;
    for (QObject *o : container->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow())
            controls.append(w);
    // Each fit starts from the design, so that a control grows no more
    // than the fonts and the room of the moment ask.
    for (QWidget *w : controls) {
        if (!w->property(designed).isValid() || w->property(fitted).toRect() != w->geometry())
            w->setProperty(designed, w->geometry());
        w->setGeometry(w->property(designed).toRect());
    }
    for (QWidget *w : controls)
        fit(w);
    for (QWidget *w : controls)
        w->setProperty(fitted, w->geometry());
}

// Fits a container's children again whenever their needs or their room
// may have changed: a child's text or size (which asks its container for a
// new layout), the container's showing, size, font or style.
class Watcher : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            fitChildren(static_cast<QWidget *>(watched));
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void keepWhole(QWidget *window)
{
    auto *watcher = new Watcher(window);
    QList<QWidget *> containers{window};
    containers += window->findChildren<QWidget *>();
    for (QWidget *c : containers)
        if (c->window() == window && placesByHand(c)) {
            c->installEventFilter(watcher);
            fitChildren(c);
        }
}

} // namespace TextFit
