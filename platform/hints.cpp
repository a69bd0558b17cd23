#include "hints.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace Hints {

namespace {

QPointer<QObject> handlerOwner;
Handler handler;
QString hint;
// The widget whose hint is the current one.
QPointer<QWidget> hintWidget;

void setHint(const QString &text)
{
    if (text == hint)
        return;
    hint = text;
    if (handler && handlerOwner)
        handler(hint);
}

// The hint of a widget, or that of the nearest parent that has one, as a
// control without a hint of its own shows its parent's.
QString hintOf(QWidget *w)
{
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (!w->statusTip().isEmpty())
            return w->statusTip();
    return {};
}

class Watcher : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Enter) {
            if (auto *w = qobject_cast<QWidget *>(watched)) {
                hintWidget = w;
                setHint(hintOf(w));
            }
        } else if (event->type() == QEvent::Leave) {
            if (auto *w = qobject_cast<QWidget *>(watched)) {
                hintWidget = w->isWindow() ? nullptr : w->parentWidget();
                setHint(hintOf(hintWidget));
            }
        } else if (event->type() == QEvent::ToolTip || event->type() == QEvent::StatusTip) {
            // Hints go to the handler, not to balloons or Qt's own status tips.
            return qobject_cast<QWidget *>(watched) != nullptr;
        }
        return QObject::eventFilter(watched, event);
    }
};

QPointer<Watcher> watcher;

} // namespace

void install()
{
    if (watcher || !qApp)
        return;
    watcher = new Watcher;
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
}

void setHandler(QObject *owner, Handler h)
{
    handlerOwner = owner;
    handler = std::move(h);
}

QString currentHint()
{
    return hint;
}

void hintChanged(QWidget *widget)
{
    if (widget && hintWidget && (hintWidget == widget || widget->isAncestorOf(hintWidget)))
        setHint(hintOf(hintWidget));
}

} // namespace Hints
