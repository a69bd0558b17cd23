/*
 * Emits Click after Qt's own handling whenever a mouse press, drag or key press changed the
 * current row, and for any left click on an entry; a row set by the program passes through none of
 * these handlers, so it emits nothing.
 */
#include "listbox.h"

#include <QMouseEvent>

TListBox::TListBox(QWidget *parent) : QListWidget(parent) {}

void TListBox::mousePressEvent(QMouseEvent *event)
{
    const int before = currentRow();
    QListWidget::mousePressEvent(event);
    // A click on an entry counts even when it was chosen already.
    if (currentRow() != before || (event->button() == Qt::LeftButton && itemAt(event->position().toPoint())))
        Q_EMIT Click();
}

void TListBox::mouseMoveEvent(QMouseEvent *event)
{
    const int before = currentRow();
    QListWidget::mouseMoveEvent(event);
    if (currentRow() != before)
        Q_EMIT Click();
}

void TListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT DblClick();
}

void TListBox::keyPressEvent(QKeyEvent *event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before)
        Q_EMIT Click();
}
