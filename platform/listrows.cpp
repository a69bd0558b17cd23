/*
 * Paints every row itself rather than through the style: background, coloured square, one line of
 * text, bottom separator, and the style's focus frame on the focused row. sizeHint keeps the base
 * delegate's width but fixes the height at RowHeight. The palette group follows the row's state,
 * so a disabled or inactive list draws in those colours.
 */
#include "listrows.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

TListRows::TListRows(QObject *parent, TColor square) : QStyledItemDelegate(parent), m_square(square) {}

void TListRows::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
    painter->save();
    // The clip keeps the square, text and focus frame inside this row.
    painter->setClipRect(r);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, true);

    painter->fillRect(r, option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    painter->fillRect(QRect(r.left() + 2, r.top() + 5, 10, 10), toQColor(m_square));

    painter->setFont(option.font);
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // Width and height are clamped at zero: a row 10 pixels wide gets a text box 0 wide, not −4.
    painter->drawText(QRect(r.left() + 14, r.top() + 1, qMax(0, r.width() - 14), qMax(0, r.height() - 1)),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());

    painter->setPen(QPen(toQColor(clSilver), 1));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = r;
        // The frame is drawn as for keyboard focus, which some styles require before they draw it
        // at all.
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    // Restoring undoes the clip, hints, font and pen so the view's next painting starts clean.
    painter->restore();
}

QSize TListRows::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
}
