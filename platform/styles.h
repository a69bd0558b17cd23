#pragma once

#include <QString>
#include <QStringList>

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
bool setCurrent(const QString &name, QString *error = nullptr);

// The style sheet of the named style (empty for "Windows"), or nothing
// when the name is unknown. For tests and screenshots.
QString sheet(const QString &name);

} // namespace Styles
