#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>
#include <QStyle>
#include <QStringList>

#include <functional>

class QPainter;

// The program's visual styles: "Windows", the plain look of the desktop,
// and eight named styles of its own, each a Qt style sheet among the
// resources. One style is current for the whole application at a time.
namespace Styles {

// The names of the styles: "Windows" first, then the eight in a fixed order.
QStringList names();

// The name of the style in force, as names() spells it; "Windows" before
// any style has been made current.
QString current();

// Makes the style of this name (letter case aside) current for every
// window at once. An unknown name, or a style that cannot be read, leaves
// the style in force and gives false with a Danish message in *error.
// A change of style changes colours and the look of controls, never a
// font: every widget keeps the font it has, and a font given to it after
// the change stays, also when its window shows for the first time later
// (all widgets are polished with the change). For "Windows" the desktop's
// colours stay, with a selection dark or light enough for its text.
bool setCurrent(const QString &name, QString *error = nullptr);

// The style sheet of the named style (empty for "Windows"), or nothing
// when the name is unknown. For tests and screenshots.
QString sheet(const QString &name);

// A colour of the style in force, for what the program draws itself:
// WindowText for text on a window, ButtonText on buttons, menus and
// editors, HighlightedText on a selection, each in the Disabled group for
// a disabled control. For "Windows", the application's palette.
QColor color(QPalette::ColorGroup group, QPalette::ColorRole role);

// A picture drawn in code in the text colour of the style in force, for an
// action or a button. `draw` paints it in a 16 x 16 square with the
// painter's pen in that colour (the disabled text colour for a disabled
// control, the selection's for a selected one). It is drawn each time it
// is shown, so a change of style changes its colour with the rest.
QIcon textPicture(std::function<void(QPainter &)> draw);

// The program's picture for a standard icon of a button or an action, drawn
// like textPicture in the text colour of the style in force, so that it
// stands out wherever the text does; the style's own icon for one the
// program draws no picture of.
QIcon standardPicture(QStyle::StandardPixmap which);

// The contrast ratio of two colours, as guidelines for readable text give
// it: from 1 (the same luminance) to 21 (black on white). Text wants 4.5.
double contrast(const QColor &a, const QColor &b);

} // namespace Styles
