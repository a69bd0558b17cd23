#pragma once

#include <QString>

#include <functional>

// An information box with one OK button and the text as given; a carriage
// return starts a new line.
void ShowMessage(const QString &text);

namespace Messages {

// For tests: receive the messages instead of showing them. An empty
// handler shows them again.
using Handler = std::function<void(const QString &)>;
void setHandler(Handler handler);

} // namespace Messages
