#pragma once

#include "canvas.h"

#include <QPointer>
#include <QWidget>

#include <QMenu>

// Where a control places itself in its parent: nowhere in particular, along
// one edge at its own thickness, or over the whole client area.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The base of the clock's own controls. It owns one picture (the canvas)
// that the control draws into whenever it likes, a timer tick included; a
// paint event only copies the picture to the screen. Invalidate asks for a
// fresh Paint before the next copy.
class TCustomControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Align READ Align WRITE SetAlign)
    Q_PROPERTY(quint32 Color READ Color WRITE SetColor)

public:
    explicit TCustomControl(QWidget *parent = nullptr);
    ~TCustomControl() override;

    TCanvas &Canvas() { return m_canvas; }
    const TCanvas &Canvas() const { return m_canvas; }

    // Paint anew before the control is next shown.
    void Invalidate();
    // Paint anew at once, and show it.
    void Repaint();
    // Brings the picture up to date without showing it: paints it now when
    // a painting is due (after an Invalidate or a change of size), so that
    // Canvas() holds what the next showing copies.
    void PaintIfDue();

    int Width() const { return width(); }
    int Height() const { return height(); }
    int Left() const { return x(); }
    int Top() const { return y(); }
    void SetWidth(int w) { resize(w, height()); }
    void SetHeight(int h) { resize(width(), h); }
    void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
    TRect ClientRect() const { return Rect(0, 0, width(), height()); }

    TAlign Align() const { return m_align; }
    void SetAlign(int align);

    // The colour the canvas starts from.
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    const TFont &Font() const { return m_font; }
    void SetFont(const TFont &font);

    QMenu *PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu *menu) { m_popupMenu = menu; }

Q_SIGNALS:
    // A click with the left button.
    void clicked();

protected:
    // Draws the whole control on Canvas(); the default fills it with Color.
    virtual void Paint();
    // Called when Font changes; the default repaints.
    virtual void FontChanged();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyAlign();
    void paintCanvas();

    TCanvas m_canvas;
    TAlign m_align = alNone;
    TColor m_color = clBtnFace;
    TFont m_font;
    QPointer<QMenu> m_popupMenu;
    QPointer<QWidget> m_watchedParent;
    bool m_dirty = true;
    bool m_painting = false;
};
