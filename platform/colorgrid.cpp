/*
 * Shows the 16 colours of vgaColors in a Columns by Rows grid and keeps two chosen indexes,
 * foreground and background. CellRect and IndexAt map between indexes and widget pixels by integer
 * division of the current size. A mouse press goes through the same setters that code calls, which
 * repaint only on a change, and then emits Change.
 */
#include "colorgrid.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int Columns = 4;
constexpr int Rows = 4;

constexpr TColor vgaColors[TColorGrid::ColorCount] = {
    clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clSilver,
    clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite,
};

} // namespace

TColorGrid::TColorGrid(QWidget *parent) : QWidget(parent)
{
    resize(100, 72);
}

TColor TColorGrid::Colors(int index)
{
    return index >= 0 && index < ColorCount ? vgaColors[index] : clNone;
}

int TColorGrid::ColorToIndex(TColor color)
{
    for (int i = 0; i < ColorCount; ++i)
        if (vgaColors[i] == color)
            return i;
    return -1;
}

void TColorGrid::SetForegroundIndex(int index)
{
    if (index < -1 || index >= ColorCount)
        index = -1;
    if (index == m_foreground)
        return;
    m_foreground = index;
    update();
}

void TColorGrid::SetBackgroundIndex(int index)
{
    if (index < -1 || index >= ColorCount)
        index = -1;
    if (index == m_background)
        return;
    m_background = index;
    update();
}

QRect TColorGrid::CellRect(int index) const
{
    const int col = index % Columns;
    const int row = index / Columns;
    // Each edge is computed from the column number rather than from a fixed cell width, so the
    // cells fill the widget without gaps. At width 102 the edges fall at 0, 25, 51, 76 and 102.
    const int x0 = col * width() / Columns;
    const int x1 = (col + 1) * width() / Columns;
    const int y0 = row * height() / Rows;
    const int y1 = (row + 1) * height() / Rows;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

int TColorGrid::IndexAt(const QPoint &pos) const
{
    if (!rect().contains(pos))
        return -1;
    // The column is the point's share of the width times Columns: at width 100, x = 60 gives 240 /
    // 100 = 2.
    const int col = qBound(0, pos.x() * Columns / qMax(1, width()), Columns - 1);
    const int row = qBound(0, pos.y() * Rows / qMax(1, height()), Rows - 1);
    return row * Columns + col;
}

void TColorGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int i = 0; i < ColorCount; ++i) {
        const QRect r = CellRect(i);
        p.fillRect(r, toQColor(vgaColors[i]));
        p.setPen(Qt::gray);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // The chosen cells carry their letter in a contrasting colour: FG for
    // the foreground, BG for the background.
    const auto mark = [&](int index, const QString &text) {
        if (index < 0)
            return;
        const QRect r = CellRect(index);
        const QColor c = toQColor(vgaColors[index]);
        // Dark cells get white ink and light ones black, so the mark shows on every colour.
        const QColor ink = qGray(c.rgb()) < 128 ? Qt::white : Qt::black;
        p.setPen(ink);
        p.drawRect(r.adjusted(1, 1, -2, -2));
        p.drawText(r, Qt::AlignCenter, text);
    };
    // One cell chosen for both gets a single FB mark rather than two labels drawn over each other.
    if (m_foreground == m_background) {
        mark(m_foreground, QStringLiteral("FB"));
    } else {
        mark(m_foreground, QStringLiteral("FG"));
        mark(m_background, QStringLiteral("BG"));
    }
}

void TColorGrid::mousePressEvent(QMouseEvent *event)
{
    const int index = IndexAt(event->position().toPoint());
    if (index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton)
        SetForegroundIndex(index);
    else if (event->button() == Qt::RightButton)
        SetBackgroundIndex(index);
    else
        return;
    // Change is emitted even when the clicked cell was already chosen; the setter's early return
    // does not stop it.
    Q_EMIT Change();
}
