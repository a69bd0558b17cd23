#pragma once

class QAbstractButton;
class QAction;

namespace ActionLink {

// Binds a button to an action: the button shows the action's caption, hint
// and enabled state, and a checkable action's tick, and follows their
// changes; a click executes the action (a disabled action does nothing).
void bind(QAbstractButton *button, QAction *action);

} // namespace ActionLink
