#pragma once

#include "colors.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;

// A rectangle as the drawing routines count: Right and Bottom lie just
// outside it.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    QRect toQRect() const { return QRect(Left, Top, Width(), Height()); }
    static TRect fromQRect(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    friend constexpr bool operator==(const TRect &, const TRect &) = default;
};

constexpr TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle { bsSolid, bsClear };

struct TPen
{
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

struct TBrush
{
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = int;

// A font as a control keeps it: the name the user chose, the height in pixels
// (negative: the character height; positive: the cell height) and the style.
struct TFont
{
    QString Name = QStringLiteral("Tahoma");
    int Height = -11;
    TColor Color = clWindowText;
    TFontStyles Style = 0;

    static constexpr int PixelsPerInch = 96;

    // Point size from the height and back, as the font record counts them.
    int Size() const;
    void SetSize(int points);

    QFont toQFont() const;
    friend bool operator==(const TFont &, const TFont &) = default;
};

// A picture owned by a control. Empty until something is loaded into it.
class TBitmap
{
public:
    bool Empty() const { return m_image.isNull(); }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    void Assign(const TBitmap &other) { m_image = other.m_image; }
    void SetImage(const QImage &image) { m_image = image; }
    const QImage &image() const { return m_image; }
    bool LoadFromFile(const QString &path);
    void Clear() { m_image = QImage(); }

    // When Transparent is set, the colour of the lower-left pixel is left
    // out wherever the picture is drawn.
    bool Transparent = false;

private:
    QImage m_image;
};

// Drawing onto one picture with the pen, brush and font of the moment. The
// box of an ellipse or rectangle and the end of a line lie just outside what
// is drawn; shapes are drawn without antialiasing.
class TCanvas
{
public:
    TCanvas();

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // The picture drawn into; it keeps its contents until resized.
    const QImage &image() const { return m_image; }
    QImage &image() { return m_image; }
    // Resizes the picture; the new picture is filled with the colour.
    void SetSize(int width, int height, TColor fill);
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }

    QPoint PenPos() const { return m_penPos; }
    void MoveTo(int x, int y);
    // Draws from the pen position to (x, y), leaving the end point out, and
    // moves the pen there.
    void LineTo(int x, int y);
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const TRect &r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect &r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // Fills the rectangle with the brush; no outline.
    void FillRect(const TRect &r);
    void StretchDraw(const TRect &r, const TBitmap &bitmap);
    void Draw(int x, int y, const TBitmap &bitmap);
    // Writes the text with its cell's top-left corner at (x, y), on the
    // brush colour unless the brush is clear; the pen moves to the end.
    void TextOut(int x, int y, const QString &text);
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;
    QSize TextExtent(const QString &text) const;

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);

    // Told of every area that a drawing changed, so that the owner can show it.
    std::function<void(const QRect &)> onChanged;

private:
    void setupPainter(QPainter &p, bool withPen, bool withBrush) const;
    void changed(const QRect &r);
    void thinLine(QPoint from, QPoint to);
    void wideLine(QPoint from, QPoint to);

    QImage m_image;
    QPoint m_penPos;
};
