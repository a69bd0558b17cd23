#include "canvas.h"
#include "fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

int mulDivRound(int a, int b, int c)
{
    return int(std::lround(double(a) * b / c));
}

Qt::PenStyle qtPenStyle(TPenStyle s)
{
    switch (s) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    case psSolid:
    case psInsideFrame: break;
    }
    return Qt::SolidLine;
}

QImage transparentCopy(const TBitmap &bitmap)
{
    QImage image = bitmap.image().convertToFormat(QImage::Format_ARGB32);
    if (!bitmap.Transparent || image.isNull())
        return image;
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
    }
    return image;
}

} // namespace

int TFont::Size() const
{
    return Height < 0 ? mulDivRound(-Height, 72, PixelsPerInch) : mulDivRound(Height, 72, PixelsPerInch);
}

void TFont::SetSize(int points)
{
    Height = -mulDivRound(points, PixelsPerInch, 72);
}

QFont TFont::toQFont() const
{
    QFont font = Fonts::pixelFont(Name, std::abs(Height) ? std::abs(Height) : 11);
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    return font;
}

bool TBitmap::LoadFromFile(const QString &path)
{
    QImage image(path);
    if (image.isNull())
        return false;
    m_image = image;
    return true;
}

TCanvas::TCanvas() = default;

void TCanvas::SetSize(int width, int height, TColor fill)
{
    width = qMax(0, width);
    height = qMax(0, height);
    if (m_image.width() == width && m_image.height() == height)
        return;
    m_image = QImage(width, height, QImage::Format_RGB32);
    m_image.fill(toQColor(fill));
}

void TCanvas::setupPainter(QPainter &p, bool withPen, bool withBrush) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    if (withPen && Pen.Style != psClear) {
        QPen pen(toQColor(Pen.Color));
        pen.setWidth(qMax(1, Pen.Width));
        pen.setStyle(qtPenStyle(Pen.Style));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
    if (withBrush && Brush.Style != bsClear)
        p.setBrush(toQColor(Brush.Color));
    else
        p.setBrush(Qt::NoBrush);
}

void TCanvas::changed(const QRect &r)
{
    if (onChanged) {
        const QRect visible = r & m_image.rect();
        if (!visible.isEmpty())
            onChanged(visible);
    }
}

void TCanvas::MoveTo(int x, int y)
{
    m_penPos = QPoint(x, y);
}

// A one-pixel line from one point towards another, without the end point.
void TCanvas::thinLine(QPoint from, QPoint to)
{
    const QRgb rgb = toQColor(Pen.Color).rgb();
    // Straight across or down: only the part inside the picture is walked,
    // however far the line reaches outside it.
    if (from.y() == to.y() || from.x() == to.x()) {
        const bool across = from.y() == to.y();
        const qint64 a = across ? from.x() : from.y(), b = across ? to.x() : to.y();
        const qint64 fixed = across ? from.y() : from.x();
        const qint64 extent = across ? m_image.width() : m_image.height();
        if (fixed < 0 || fixed >= (across ? m_image.height() : m_image.width()))
            return;
        // The pixels a, a ± 1, ... up to b, b itself left out.
        const qint64 lo = a < b ? a : b + 1, hi = a < b ? b - 1 : a;
        for (qint64 v = std::max<qint64>(lo, 0); v <= std::min<qint64>(hi, extent - 1); ++v)
            m_image.setPixel(across ? int(v) : int(fixed), across ? int(fixed) : int(v), rgb);
        return;
    }
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    int err = dx + dy;
    while (x != to.x() || y != to.y()) {
        if (m_image.valid(x, y))
            m_image.setPixel(x, y, rgb);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// A line of the pen's width with round ends: every pixel whose centre lies
// less than half the width from the segment. The shape is convex, so each
// row holds one run of such pixels; the run is found from the row's middle
// and its ends checked pixel by pixel.
void TCanvas::wideLine(QPoint from, QPoint to)
{
    const QRgb rgb = toQColor(Pen.Color).rgb();
    const double r = Pen.Width / 2.0, r2 = r * r;
    const double ax = from.x(), ay = from.y();
    const double dx = to.x() - ax, dy = to.y() - ay;
    const double len2 = dx * dx + dy * dy;
    const auto inside = [&](int x, int y) {
        const double px = x - ax, py = y - ay;
        const double t = qBound(0.0, (px * dx + py * dy) / len2, 1.0);
        const double ex = px - t * dx, ey = py - t * dy;
        return ex * ex + ey * ey < r2;
    };
    const int grow = int(std::ceil(r));
    const int left = qMin(from.x(), to.x()) - grow, right = qMax(from.x(), to.x()) + grow;
    const int y0 = qMax(0, qMin(from.y(), to.y()) - grow);
    const int y1 = qMin(m_image.height() - 1, qMax(from.y(), to.y()) + grow);
    for (int y = y0; y <= y1; ++y) {
        // The point of the segment nearest to this row gives a pixel inside,
        // when the row meets the shape at all.
        const double t = dy != 0 ? qBound(0.0, (y - ay) / dy, 1.0) : 0.0;
        int x = int(std::lround(ax + t * dx));
        if (!inside(x, y)) {
            // A flat segment: search along the row for its run.
            int found = right + 1;
            for (int cx = left; cx <= right; ++cx)
                if (inside(cx, y)) {
                    found = cx;
                    break;
                }
            if (found > right)
                continue;
            x = found;
        }
        int a = x, b = x;
        while (a - 1 >= left && inside(a - 1, y))
            --a;
        while (b + 1 <= right && inside(b + 1, y))
            ++b;
        a = qMax(a, 0);
        b = qMin(b, m_image.width() - 1);
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        for (int px = a; px <= b; ++px)
            line[px] = rgb;
    }
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint from = m_penPos;
    const QPoint to(x, y);
    m_penPos = to;
    if (from == to || Pen.Style == psClear || m_image.isNull())
        return;
    const bool dashed = Pen.Style == psDash || Pen.Style == psDot || Pen.Style == psDashDot
                        || Pen.Style == psDashDotDot;
    if (dashed) {
        QPainter p(&m_image);
        setupPainter(p, true, false);
        p.drawLine(from, to);
    } else if (Pen.Width <= 1) {
        thinLine(from, to);
    } else {
        wideLine(from, to);
    }
    // Report the line as pieces of up to 64 pixels, so that only the pixels
    // near it are shown anew rather than the whole box around a long
    // diagonal. Each piece costs the repaint manager a region merge, which
    // outweighs the pixels saved by smaller pieces.
    const int grow = qMax(1, Pen.Width);
    if (from.x() == to.x() || from.y() == to.y()) {
        // Straight lines are thin boxes already; changed() keeps the part
        // inside the picture.
        changed(QRect(from, to).normalized().adjusted(-grow, -grow, grow, grow));
        return;
    }
    const int steps = qMax(1, qMax(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())) / 64);
    for (int i = 0; i < steps; ++i) {
        const QPoint a = from + (to - from) * i / steps;
        const QPoint b = from + (to - from) * (i + 1) / steps;
        changed(QRect(a, b).normalized().adjusted(-grow, -grow, grow, grow));
    }
}

namespace {

// The rows of an ellipse inscribed in the box [left, right) x [top, bottom):
// for each row the first and last pixel that lie inside it.
struct Spans
{
    int top = 0;
    QList<QPair<int, int>> rows;

    bool contains(int x, int y) const
    {
        const int i = y - top;
        return i >= 0 && i < rows.size() && x >= rows[i].first && x <= rows[i].second;
    }
};

Spans ellipseSpans(int left, int top, int right, int bottom)
{
    Spans s;
    s.top = top;
    if (right - left < 1 || bottom - top < 1)
        return s;
    const double cx = (left + right - 1) / 2.0, cy = (top + bottom - 1) / 2.0;
    const double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
    for (int y = top; y < bottom; ++y) {
        const double dy = (y - cy) / b;
        const double hw = a * std::sqrt(qMax(0.0, 1.0 - dy * dy));
        int x0 = int(std::ceil(cx - hw - 1e-9));
        int x1 = int(std::floor(cx + hw + 1e-9));
        x0 = qMax(x0, left);
        x1 = qMin(x1, right - 1);
        if (x0 > x1) { // a row the curve only touches: its middle pixel
            x0 = int(std::floor(cx));
            x1 = int(std::ceil(cx));
        }
        s.rows.append({x0, x1});
    }
    return s;
}

} // namespace

// An ellipse drawn with the pen fills its box; its outline is the pen's
// width of its outermost pixels. Without a pen the filled ellipse is one
// pixel smaller to the right and below, as on the platform the clock was
// designed on.
void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (m_image.isNull() || right - left < 1 || bottom - top < 1)
        return;
    const bool pen = Pen.Style != psClear;
    const bool brush = Brush.Style != bsClear;
    const Spans outer = pen ? ellipseSpans(left, top, right, bottom) : ellipseSpans(left, top, right - 1, bottom - 1);
    const int w = qMax(1, Pen.Width);
    const Spans inner = ellipseSpans(left + w, top + w, right - w, bottom - w);
    const QRgb penRgb = toQColor(Pen.Color).rgb();
    const QRgb brushRgb = toQColor(Brush.Color).rgb();
    for (int i = 0; i < outer.rows.size(); ++i) {
        const int y = top + i;
        if (y < 0 || y >= m_image.height())
            continue;
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        for (int x = qMax(0, outer.rows[i].first); x <= qMin(m_image.width() - 1, outer.rows[i].second); ++x) {
            if (pen) {
                const bool edge = w == 1 ? !outer.contains(x - 1, y) || !outer.contains(x + 1, y)
                                               || !outer.contains(x, y - 1) || !outer.contains(x, y + 1)
                                         : !inner.contains(x, y);
                if (edge) {
                    line[x] = penRgb;
                    continue;
                }
            }
            if (brush)
                line[x] = brushRgb;
        }
    }
    changed(QRect(left, top, right - left, bottom - top));
}

// A rectangle drawn with the pen fills its box, with an outline of the
// pen's width inside it; without a pen it is one pixel smaller to the right
// and below.
void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (m_image.isNull() || right - left < 1 || bottom - top < 1)
        return;
    QPainter p(&m_image);
    if (Pen.Style == psClear) {
        if (Brush.Style != bsClear)
            p.fillRect(QRect(left, top, right - left - 1, bottom - top - 1), toQColor(Brush.Color));
    } else {
        const int w = qMax(1, Pen.Width);
        const QRect box(left, top, right - left, bottom - top);
        if (Brush.Style != bsClear)
            p.fillRect(box.adjusted(w, w, -w, -w), toQColor(Brush.Color));
        const QColor c = toQColor(Pen.Color);
        p.fillRect(QRect(left, top, box.width(), qMin(w, box.height())), c);
        p.fillRect(QRect(left, bottom - w, box.width(), qMin(w, box.height())), c);
        p.fillRect(QRect(left, top, qMin(w, box.width()), box.height()), c);
        p.fillRect(QRect(right - w, top, qMin(w, box.width()), box.height()), c);
    }
    changed(QRect(left, top, right - left, bottom - top));
}

void TCanvas::FillRect(const TRect &r)
{
    if (m_image.isNull() || r.IsEmpty() || Brush.Style == bsClear)
        return;
    QPainter p(&m_image);
    p.fillRect(r.toQRect(), toQColor(Brush.Color));
    changed(r.toQRect());
}

void TCanvas::StretchDraw(const TRect &r, const TBitmap &bitmap)
{
    if (m_image.isNull() || bitmap.Empty() || r.IsEmpty())
        return;
    QPainter p(&m_image);
    p.drawImage(r.toQRect(), transparentCopy(bitmap));
    changed(r.toQRect());
}

void TCanvas::Draw(int x, int y, const TBitmap &bitmap)
{
    StretchDraw(Rect(x, y, x + bitmap.Width(), y + bitmap.Height()), bitmap);
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    if (m_image.isNull())
        return;
    const QFont font = Font.toQFont();
    const QFontMetrics fm(font);
    const QRect cell(x, y, fm.horizontalAdvance(text), fm.height());
    QPainter p(&m_image);
    if (Brush.Style != bsClear)
        p.fillRect(cell, toQColor(Brush.Color));
    p.setFont(font);
    p.setPen(toQColor(Font.Color));
    p.drawText(x, y + fm.ascent(), text);
    m_penPos = QPoint(x + cell.width(), y);
    changed(cell.adjusted(-2, 0, 2, 0));
}

int TCanvas::TextWidth(const QString &text) const
{
    return QFontMetrics(Font.toQFont()).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString &) const
{
    return QFontMetrics(Font.toQFont()).height();
}

QSize TCanvas::TextExtent(const QString &text) const
{
    return QSize(TextWidth(text), TextHeight(text));
}

TColor TCanvas::Pixel(int x, int y) const
{
    if (!m_image.valid(x, y))
        return clNone;
    return fromQColor(m_image.pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor c)
{
    if (!m_image.valid(x, y))
        return;
    m_image.setPixelColor(x, y, toQColor(c));
    changed(QRect(x, y, 1, 1));
}
