/*
 * Gives the program's controls a picture that lasts between paint events. Drawing goes onto
 * m_canvas, and a paint event only copies the exposed parts of it to the screen. Invalidate marks
 * the picture stale and asks for a paint event, and PaintIfDue then runs the subclass's Paint
 * before the copy. The control also follows its parent: it watches the parent's size and margins
 * through an event filter, and moves that filter when it is reparented, so that Align is applied
 * again each time.
 */
#include "controls.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

TCustomControl::TCustomControl(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Drawing done outside Paint, such as on a timer tick, asks to repaint only the rectangle it
    // changed; while paintCanvas runs these calls are skipped, because the paint event in
    // progress, or the update that follows, copies the whole picture anyway.
    m_canvas.onChanged = [this](const QRect &r) {
        if (!m_painting)
            update(r);
    };
    // The parent is watched from the start so that an aligned control follows the parent's
    // resizes; changeEvent moves this filter when the parent changes.
    if (parent) {
        m_watchedParent = parent;
        parent->installEventFilter(this);
    }
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::Invalidate()
{
    m_dirty = true;
    update();
}

void TCustomControl::Repaint()
{
    paintCanvas();
    update();
}

void TCustomControl::PaintIfDue()
{
    // A canvas whose size no longer matches the widget is also painted anew, for example a 100x50
    // canvas in a widget now 120x50.
    if (m_dirty || m_canvas.Width() != width() || m_canvas.Height() != height())
        paintCanvas();
}

void TCustomControl::paintCanvas()
{
    // The flag is cleared before Paint runs, so an Invalidate called from inside Paint stays
    // pending for the next paint event.
    m_dirty = false;
    m_canvas.SetSize(width(), height(), m_color);
    m_painting = true;
    Paint();
    m_painting = false;
}

void TCustomControl::Paint()
{
    m_canvas.Brush.Color = m_color;
    m_canvas.Brush.Style = bsSolid;
    m_canvas.FillRect(ClientRect());
}

void TCustomControl::FontChanged()
{
    Invalidate();
}

void TCustomControl::SetAlign(int align)
{
    // An int outside the enum, for example -1 or 6 arriving through the property, is ignored, and
    // the current alignment is kept.
    if (align < alNone || align > alClient)
        return;
    m_align = TAlign(align);
    applyAlign();
}

void TCustomControl::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Invalidate();
}

void TCustomControl::SetFont(const TFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    FontChanged();
}

void TCustomControl::applyAlign()
{
    QWidget *parent = parentWidget();
    // With no parent or alNone, the geometry is left as the caller set it.
    if (!parent || m_align == alNone)
        return;
    const QRect r = parent->contentsRect();
    switch (m_align) {
    case alTop: setGeometry(r.left(), r.top(), r.width(), height()); break;
    // QRect::bottom() is top + height - 1, hence the + 1: with contents rows 0 to 99 and a control
    // 20 high, the control's top lands at 80.
    case alBottom: setGeometry(r.left(), r.bottom() + 1 - height(), r.width(), height()); break;
    case alLeft: setGeometry(r.left(), r.top(), width(), r.height()); break;
    case alRight: setGeometry(r.right() + 1 - width(), r.top(), width(), r.height()); break;
    case alClient: setGeometry(r); break;
    case alNone: break;
    }
}

void TCustomControl::paintEvent(QPaintEvent *event)
{
    PaintIfDue();
    // Plain copies of the changed pieces: no scaling, so no worker threads.
    QPainter p(this);
    for (const QRect &r : event->region())
        p.drawImage(r.topLeft(), m_canvas.image(), r);
}

void TCustomControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The canvas is resized at once so that it never lags the widget, and Invalidate makes the
    // next paint event draw it anew.
    m_canvas.SetSize(width(), height(), m_color);
    Invalidate();
}

void TCustomControl::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_popupMenu) {
        m_popupMenu->popup(event->globalPos());
        event->accept();
    } else {
        QWidget::contextMenuEvent(event);
    }
}

void TCustomControl::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A release counts as a click only when it is over the control, so dragging off before letting
    // go clicks nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

bool TCustomControl::eventFilter(QObject *watched, QEvent *event)
{
    // A parent that changes its size or its contents margins moves the
    // area in which its aligned children lie.
    if (watched == m_watchedParent && (event->type() == QEvent::Resize || event->type() == QEvent::ContentsRectChange))
        applyAlign();
    return QWidget::eventFilter(watched, event);
}

void TCustomControl::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The filter leaves the old parent before it goes on the new one, and the alignment is applied
    // at once inside the new parent.
    if (event->type() == QEvent::ParentChange) {
        if (m_watchedParent)
            m_watchedParent->removeEventFilter(this);
        m_watchedParent = parentWidget();
        if (m_watchedParent)
            m_watchedParent->installEventFilter(this);
        applyAlign();
    }
}
