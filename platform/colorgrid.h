#pragma once

#include "platform/colors.h"

#include <QWidget>

// A grid of the 16 standard VGA colours, four by four, row after row
// (index 0 black, 7 silver, 8 grey, 12 blue, 15 white). The left mouse
// button chooses the foreground colour, the right one the background
// colour. Change reports a choice of the user only: setting an index from
// code reports nothing.
class TColorGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int ForegroundIndex READ ForegroundIndex WRITE SetForegroundIndex)
    Q_PROPERTY(int BackgroundIndex READ BackgroundIndex WRITE SetBackgroundIndex)

public:
    static constexpr int ColorCount = 16;

    explicit TColorGrid(QWidget *parent = nullptr);

    // The chosen colours by index, 0 to 15; -1 shows no choice.
    int ForegroundIndex() const { return m_foreground; }
    void SetForegroundIndex(int index);
    int BackgroundIndex() const { return m_background; }
    void SetBackgroundIndex(int index);

    // The colours at the chosen indexes; clNone where there is no choice.
    TColor ForegroundColor() const { return Colors(m_foreground); }
    TColor BackgroundColor() const { return Colors(m_background); }

    // The colour at an index; clNone outside 0 to 15.
    static TColor Colors(int index);
    // The index of a colour, -1 for a colour that is none of the 16.
    static int ColorToIndex(TColor color);

    // The cell under a point of the widget, -1 outside the grid.
    int IndexAt(const QPoint &pos) const;
    // The cell's rectangle.
    QRect CellRect(int index) const;

    QSize sizeHint() const override { return {100, 72}; }

Q_SIGNALS:
    // The user chose a foreground or background colour.
    void Change();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_foreground = 0;
    int m_background = 15;
};
