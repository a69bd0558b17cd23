#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// The application's one hint handler. The hint of a widget is its status
// tip; when the mouse comes over a widget (or leaves it), the current hint
// changes and the one handler of the moment is told. A window takes the
// handler over by setting its own; the last one set holds.
namespace Hints {

using Handler = std::function<void(const QString &hint)>;

// Starts watching the mouse over the application's widgets. Called once,
// after the application object is made; calling it again does nothing.
void install();

// Makes this the one handler. The owner's destruction removes it.
void setHandler(QObject *owner, Handler handler);

// The hint of the widget under the mouse, or empty.
QString currentHint();

// The widget's hint has changed: when the mouse is over it, or over a
// control inside it that shows its hint, the current hint follows at once.
void hintChanged(QWidget *widget);

} // namespace Hints
