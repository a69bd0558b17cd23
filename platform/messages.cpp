/*
 * Routes each message to the handler set through setHandler, if any, else to a modal information
 * box over the active window.
 */
#include "messages.h"

#include <QApplication>
#include <QMessageBox>

namespace Messages {
namespace {
Handler handler;
}
void setHandler(Handler h)
{
    handler = std::move(h);
}
} // namespace Messages

void ShowMessage(const QString &text)
{
    if (Messages::handler) {
        Messages::handler(text);
        return;
    }
    QString shown = text;
    // CR LF is replaced first, so that it becomes one newline rather than two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(), shown, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
