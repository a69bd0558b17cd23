#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

class QWidget;

// Readability on the screen, as the guidelines for accessible text measure
// it: the contrast ratio of two colours runs from 1 (the same luminance)
// to 21 (black on white); text wants 4.5, a picture 3.
namespace Contrast {

// The contrast ratio of two colours.
double ratio(QRgb a, QRgb b);

// The area of a widget as its window draws it, what shows through the
// widget included.
QImage grab(QWidget *widget);

// The two figures below compare two pictures of the same area, `with` the
// text or picture and `without` it: the pixels that differ are the ink,
// `without` gives the background under each.

// The bounds of the ink; empty when no pixel differs or the pictures
// differ in size.
QRect inkBounds(const QImage &with, const QImage &without);

// How clearly a picture stands out: the contrast of the strongest quarter
// of its ink (the strokes' core, not their soft edges); 0 when fewer than
// 8 pixels differ.
double picture(const QImage &with, const QImage &without);

// How clearly text stands out: the contrast of its weakest glyph, each
// connected piece of ink counted by its strongest pixel; 1 when no pixel
// differs. For text drawn without antialiasing (see below) every pixel of
// a glyph has the text's own colour, so this is the contrast of the text's
// colours on their background.
double text(const QImage &with, const QImage &without);

// Has the process draw text without antialiasing, through a font
// configuration of the tests' own; call before the application is made.
void drawTextWithoutAntialiasing();

} // namespace Contrast
