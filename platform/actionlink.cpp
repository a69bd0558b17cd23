/*
 * Keeps a button in step with an action: the button copies the action's look now and again at each
 * change, and its clicks trigger the action.
 */
#include "actionlink.h"

#include <QAbstractButton>
#include <QAction>

namespace ActionLink {

void bind(QAbstractButton *button, QAction *action)
{
    const auto show = [button, action] {
        button->setText(action->text());
        button->setStatusTip(action->statusTip());
        button->setEnabled(action->isEnabled());
        if (action->isCheckable()) {
            button->setCheckable(true);
            button->setChecked(action->isChecked());
        }
    };
    // Copied once at binding, since changed is only sent for later changes.
    show();
    QObject::connect(action, &QAction::changed, button, show);
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
}

} // namespace ActionLink
