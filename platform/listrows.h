#pragma once

#include "platform/colors.h"

#include <QStyledItemDelegate>

// The rows of the program's owner-drawn lists, all drawn alike: 19 pixels
// high; the row filled with the list's brush (the selection colour on the
// selected row); a 10 × 10 square 2 pixels from the left and 5 from the
// top; the text with its top-left corner at 14, 1 in the list's font; and
// a 1-pixel silver line along the row's bottom.
class TListRows : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 19;

    // The square is light green unless a list asks for another colour.
    explicit TListRows(QObject *parent = nullptr, TColor square = clMoneyGreen);

    TColor Square() const { return m_square; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    TColor m_square;
};
